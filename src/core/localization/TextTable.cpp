/*
 * Reads the body of one text table and finds its strings by entry number or by key. Load places
 * the texts in one block of null-terminated strings, and both the entry list and the key map store
 * offsets into it, so the two look-ups share the same bytes. Each text passes through treatText as
 * it is read, which changes it in place for some languages.
 */
#include "core/localization/TextTable.h"

#include "core/localization/Languages.h"

#include "lumora/core/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// A "|" followed by another character marks a line break opportunity in these languages.
bool usesBarMarks(int32_t language) {
    return language == LANGUAGE_JAPANESE || language == LANGUAGE_KOREAN || language == LANGUAGE_CHINESE;
}

// One byte, like the '|' it replaces, so marking leaves the text's length and all offsets alone.
constexpr char kBarMark = 0x11;

char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

uint32_t remaining(const lumora::io::IReadFile& file) {
    // Clamped at 0, as a negative difference would turn into a huge unsigned size.
    return uint32_t(std::max(0, file.getSize() - file.getPos()));
}

bool readU32(lumora::io::IReadFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadExactly(file, bytes, sizeof(bytes))) return false;
    value = lumora::core::readLE32(bytes);
    return true;
}

// Applies the language's treatment to the text of `length` bytes at `text`; answers its new length.
size_t treatText(char* text, size_t length, int32_t language) {
    if (usesBarMarks(language)) {
        // The last byte is never marked: in "a|b|" only the first bar changes. Writing i + 1 also
        // keeps an empty text out of the loop, where length - 1 would wrap.
        for (size_t i = 0; i + 1 < length; ++i)
            if (text[i] == '|') text[i] = kBarMark;
    } else if (language == LANGUAGE_FRENCH) {
        // The result goes back into the same space, so it must not be longer than `length`. If 5
        // bytes shrink to 4, the fifth is zeroed and 4 is returned.
        std::string plain(text, length);
        StripUpperCaseAccents(plain);
        std::memcpy(text, plain.data(), plain.size());
        std::fill(text + plain.size(), text + length, '\0');
        return plain.size();
    }
    return length;
}

} // namespace

bool ReadExactly(lumora::io::IReadFile& file, void* buffer, uint32_t count) {
    // A count of 0 succeeds without a read, so an empty name or block is no failure.
    return count == 0 || file.read(buffer, int32_t(count)) == int32_t(count);
}

bool TextTable::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return foldCase(x) < foldCase(y); });
}

TextTable::TextTable(uint32_t index, int32_t count, const std::string& name)
    : index_(index), name_(name.substr(0, kMaxNameLength)), count_(count) {}

bool TextTable::Load(lumora::io::IReadFile& file, int32_t languageIndex) {
    uint32_t keyBlockSize = 0, textBlockSize = 0;
    if (!readU32(file, keyBlockSize) || !readU32(file, textBlockSize)) return false;
    const uint64_t offsetsSize = uint64_t(count_) * sizeof(uint16_t);
    // The sum is taken in 64 bits, so large block sizes cannot wrap and pass. Sizes beyond the
    // rest of the file are refused before memory is reserved for them.
    if (count_ < 0 || offsetsSize + keyBlockSize + textBlockSize > remaining(file)) return false;

    keyOffsets_.resize(size_t(count_));
    std::vector<uint8_t> offsetBytes(offsetsSize);
    keys_.assign(keyBlockSize + 1, '\0'); // a terminator even when the last key lacks one
    if (!ReadExactly(file, offsetBytes.data(), uint32_t(offsetsSize)) ||
        !ReadExactly(file, keys_.data(), keyBlockSize))
        return false;
    for (size_t i = 0; i < keyOffsets_.size(); ++i)
        keyOffsets_[i] = lumora::core::readLE16(&offsetBytes[2 * i]);

    texts_.assign(textBlockSize + 1, '\0');
    textOffsets_.clear();
    // Counts each text with its terminator but without the two length bytes before it: texts of 3
    // and 5 bytes start at 0 and 4 and end at 10.
    uint32_t position = 0;
    for (int32_t entry = 0; entry < count_; ++entry) {
        uint8_t lengthBytes[2];
        if (!ReadExactly(file, lengthBytes, 2)) return false;
        const int16_t length = int16_t(lumora::core::readLE16(lengthBytes));
        // A key offset equal to keyBlockSize still passes: it points at the added terminator and
        // gives an empty key.
        if (length < 0 || keyOffsets_[size_t(entry)] >= keys_.size() ||
            uint64_t(position) + uint32_t(length) + 1 > textBlockSize)
            return false;
        char* text = &texts_[position];
        if (!ReadExactly(file, text, uint32_t(length) + 1)) return false;
        // Written whatever the file held there, since the look-ups read up to the first null.
        text[treatText(text, size_t(length), languageIndex)] = '\0';
        textOffsets_.push_back(position);
        byKey_.emplace(std::string(&keys_[keyOffsets_[size_t(entry)]]), position);
        position += uint32_t(length) + 1;
    }
    return true;
}

std::string TextTable::GetText(int32_t entry) const {
    // Compared with the entries actually read; count_ can be higher after a failed Load.
    if (entry < 0 || size_t(entry) >= textOffsets_.size()) return "";
    return &texts_[textOffsets_[size_t(entry)]];
}

std::string TextTable::Find(const std::string& key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? "" : &texts_[found->second];
}
