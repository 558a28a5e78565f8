/*
 * Masks listed words in a text with asterisks, taking the words from a file per language. Load
 * finds and reads the file, then hands its text to SetWordList, which fills the list that Censor
 * searches for. Both start by emptying the list, so after a failure Censor returns its text
 * unchanged.
 */
#include "game/social/OffensiveWordFilter.h"

#include "core/localization/Languages.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/IReadFile.h"

namespace {

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool OffensiveWordFilter::Load(lumora::io::IFileSystem& files, int32_t language) {
    words_.clear();
    const std::string code = LanguageFileCode(language);
    if (code.empty()) return false;
    const std::string path = "texts/offensive_" + code + ".lang";
    const lumora::io::ReadFilePtr file = files.createAndOpenFile(path.c_str());
    if (!file) return false;
    const int32_t size = file->getSize();
    if (size < 0 || size > kLongestListBytes) return false;
    std::string text(size_t(size), '\0');
    // An empty file skips the read and counts as a valid list without words; a short read is a
    // failure.
    if (size > 0 && file->read(text.data(), size) != size) return false;
    return SetWordList(text);
}

bool OffensiveWordFilter::SetWordList(const std::string& text) {
    words_.clear();
    if (text.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!isBlank(line)) words_.push_back(line);
        // Steps over the line break. After a last line without one, start passes the text's size
        // and the loop ends.
        start = end + 1;
    }
    return true;
}

std::string OffensiveWordFilter::Censor(const std::string& text) const {
    std::string result = text;
    for (const std::string& word : words_) {
        // Matches bytes, case included, and also inside longer words: with "bad" listed, "badge"
        // becomes "***ge". The mask has one asterisk per byte, so the length stays the same and
        // the search goes on right behind it. The list must hold no empty word, for which this
        // loop would not end; SetWordList skips blank lines.
        for (size_t found = result.find(word); found != std::string::npos;
             found = result.find(word, found + word.size()))
            result.replace(found, word.size(), word.size(), '*');
    }
    return result;
}
