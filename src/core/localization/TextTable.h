#pragma once

#include "lumora/io/IReadFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One table of a language's text file: entries by index and by key (keys compared ignoring ASCII
// case; of two keys equal but for case, the first stays).
class TextTable {
public:
    static constexpr size_t kMaxNameLength = 31;

    // The name is cut to 31 characters.
    TextTable(uint32_t index, int32_t count, const std::string& name);

    // Reads the table's body: key and text block sizes, key offsets, keys, then each text with its
    // length. False, keeping what was read so far, when the file ends early or its sizes and
    // offsets do not fit together.
    bool Load(lumora::io::IReadFile& file, int32_t languageIndex);

    // The entry's text; empty for an entry that does not exist.
    std::string GetText(int32_t entry) const;
    // The text of the key; empty when the table has none.
    std::string Find(const std::string& key) const;

    uint32_t GetIndex() const { return index_; }
    const std::string& GetName() const { return name_; }
    int32_t GetCount() const { return count_; }

private:
    struct CaseInsensitiveLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    uint32_t index_;
    std::string name_;
    int32_t count_;
    std::vector<char> texts_;
    std::vector<uint32_t> textOffsets_;
    std::vector<uint16_t> keyOffsets_;
    std::vector<char> keys_;
    std::map<std::string, uint32_t, CaseInsensitiveLess> byKey_; // key to text offset
};

// Reads exactly `count` bytes; false when the file has fewer.
bool ReadExactly(lumora::io::IReadFile& file, void* buffer, uint32_t count);
