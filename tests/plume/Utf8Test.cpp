/*
 * Checks UTF-8 helpers that work through positions the caller owns: decoding moves a cursor past
 * the bytes it used, and encoding advances an index into a buffer. Broken input is expected to
 * give 0xFFFD and still move the cursor, while meeting the terminator gives 0. Length and
 * substring are checked on text that mixes one-, two- and three-byte characters.
 */
#include "plume/base/Utf8.h"
#include "plume/base/String.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* bytes;
    uint32_t codePoint;
    int consumed; // bytes the cursor moved
};

TEST(PlumeUtf8Test, DecodeNextCharReadsOneCharacterOrReplacesABrokenOne) {
    const DecodeCase cases[] = {
        {"", 0, 0},
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC3\x28", 0xFFFD, 1},     // not a continuation: the cursor stays on it
        {"\xC0\x80", 0xFFFD, 2},     // overlong
        {"\xE0\x80\x80", 0xFFFD, 3}, // overlong
        {"\xED\xA0\x80", 0xFFFD, 3}, // surrogate
        {"\xEF\xBF\xBE", 0xFFFD, 3}, // above 0xFFFD
        {"\x80", 0xFFFD, 1},         // stray continuation
        {"\xFE", 0xFFFD, 1},         // no such lead byte
        {"\xE2\x82", 0, 2},          // cut by the terminator
    };
    for (const DecodeCase& c : cases) {
        const char* cursor = c.bytes;
        EXPECT_EQ(plume::decodeNextChar(&cursor), c.codePoint) << c.bytes;
        EXPECT_EQ(cursor - c.bytes, c.consumed) << c.bytes;
    }
}

TEST(PlumeUtf8Test, EncodeWritesTheClassicRangesAndDecodeReadsThemBack) {
    const int32_t codePoints[] = {0x41,     0x7FF,    0x800,     0xFFFD,    0x10000,
                                  0x1FFFFF, 0x200000, 0x3FFFFFF, 0x4000000, 0x7FFFFFFF};
    // Paired with codePoints by index: 0x7FF is the last value that fits two bytes, 0x800 the
    // first that needs three.
    const int lengths[] = {1, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (size_t i = 0; i < std::size(codePoints); ++i) {
        char buffer[8] = {};
        int position = 0;
        plume::encodeUtf8Char(buffer, &position, codePoints[i]);
        EXPECT_EQ(position, lengths[i]) << std::hex << codePoints[i];
        const char* cursor = buffer;
        EXPECT_EQ(plume::decodeNextChar(&cursor), uint32_t(codePoints[i]));
    }
    char buffer[4] = {};
    int position = 0;
    plume::encodeUtf8Char(buffer, &position, -1);
    EXPECT_EQ(position, 0);
}

TEST(PlumeUtf8Test, LengthAndSubstringCountCharactersNotBytes) {
    // Characters of 1, 2, 1 and 3 bytes: 7 bytes, 4 characters, two of them in the first 3 bytes.
    const char* text = "a\xC3\xA9z\xE2\x82\xAC";
    EXPECT_EQ(plume::utf8Length(text, 7), 4);
    EXPECT_EQ(plume::utf8Length(text, 3), 2);
    plume::String out;
    // The start is included and the end is not, so 1 to 3 takes characters 1 and 2.
    plume::utf8Substring(&out, text, 1, 3);
    EXPECT_STREQ(out.c_str(), "\xC3\xA9z");
    // out still holds the earlier result, so an empty range has to replace it.
    plume::utf8Substring(&out, text, 2, 2);
    EXPECT_STREQ(out.c_str(), "");
}

} // namespace
