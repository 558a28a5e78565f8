#pragma once

#include "sampledata/ConstantsSource.h"
#include "support/TempDir.h"

#include "twf/fs/Fs.h"

#include <string>
#include <vector>

// Rows for every position the game reads, each of its kind, holding its position as its value
// (strings: "s" and the position), with the version at "GameVersion".
std::vector<sampledata::ConstantRow> UsableConstantRows(const std::string& version);

// A temporary folder laid out as the game runs: "bundle" is the working directory and the framework's
// bundle while the object lives, the shipped copy is under its "data", the cached one under
// "../Library/Caches".
class ConstantsFolders {
public:
    ConstantsFolders();
    ~ConstantsFolders();

    void WriteShipped(const std::string& xml) const;
    void WriteCached(const std::string& xml) const;
    void WriteShippedVersion(const std::string& version) const;
    void WriteCachedVersion(const std::string& version) const;

private:
    testsupport::TempDir dir_;
    testsupport::WorkingDirectoryGuard guard_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
};
