#pragma once

#include "core/strings/PathStrings.h"

#include <string>

class ConstantsTable;

namespace ticpp {
class Element;
}

// Reads "constants/constants.xml" into the table: the copy in the caches folder unless the one
// shipped in "./data/" declares a higher version. A file is used only when it passes the checks of
// CheckConstants; when the chosen copy fails them, the other one is used.
class ConstantsLoader {
public:
    explicit ConstantsLoader(std::string fileName = strings::kConstantsFile);

    // False when no candidate could be read and passed the checks; the table is then untouched.
    bool Load(ConstantsTable& table);

    std::string ChooseFilePath() const;
    std::string GetShippedPath() const { return strings::kDataDir + fileName_; }
    std::string GetCachedPath() const { return strings::kCachesDir + fileName_; }

    // Appends the constants of a deciphered file text to the table.
    static void LoadText(const std::string& text, ConstantsTable& table);

private:
    static void LoadNamespace(const ticpp::Element& space, ConstantsTable& table);

    std::string fileName_;
};
