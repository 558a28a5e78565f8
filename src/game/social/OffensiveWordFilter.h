#pragma once

#include "game/social/NameCensor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::io {
class IFileSystem;
}

// The words a player may not give a monster, for the current language, and their masking. The Game
// holds it and loads the list of each language it shows.
class OffensiveWordFilter : public NameCensor {
public:
    // Reads the language's list "texts/offensive_<file code>.lang": UTF-8 text, one word a line.
    // False, with the list left empty, when the file is missing, too large or not a word list.
    bool Load(lumora::io::IFileSystem& files, int32_t language);
    // The words of a list's text; lines that hold only spaces are skipped, a "\r" before the line
    // break is dropped. False for a text with a NUL byte (no word list).
    bool SetWordList(const std::string& text);
    const std::vector<std::string>& GetWords() const { return words_; }

    std::string Censor(const std::string& text) const override;

    static constexpr int32_t kLongestListBytes = 1 << 20;

private:
    std::vector<std::string> words_;
};
