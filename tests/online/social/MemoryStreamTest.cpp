/*
 * Pins down the memory streams byte by byte: growth, reads at the end, seeking, length-prefixed
 * text and copies. CMemoryStream is bounded by the bytes it is given, while CDynamicMemoryStream
 * grows when written to. Position, size and capacity are separate values: writing moves the size,
 * but reading may go on up to the capacity.
 */
#include "online/tw_social_lib/CMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Goes by the size, so spare capacity is left out. An empty stream, whose buffer is null, gives an
// empty vector.
std::vector<uint8_t> bytesOf(const CMemoryStream& stream) {
    return std::vector<uint8_t>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}

TEST(MemoryStreamTest, ADynamicStreamGrowsToThePowersOfTwoOfTwiceItsNeed) {
    CDynamicMemoryStream stream;
    const int value = 7;
    const unsigned short small = 9;
    // The second argument counts elements and not bytes: one int takes 4 bytes, one unsigned short
    // takes 2.
    stream.write(&value, 1);
    EXPECT_EQ(stream.getCapacity(), 8u); // (0 + 4) * 2
    stream.write(&value, 1);
    EXPECT_EQ(stream.getCapacity(), 8u);
    stream.write(&small, 1);
    EXPECT_EQ(stream.getCapacity(), 32u); // (8 + 2) * 2 = 20, next power of two
    EXPECT_EQ(stream.getSize(), 10u);
    CDynamicMemoryStream five;
    // (0 + 5) * 2 = 10, and the next power of two is 16.
    five.writeData("abcde", 5);
    EXPECT_EQ(five.getCapacity(), 16u);
}

TEST(MemoryStreamTest, APlainStreamOnFourBytesReadsThemAndRefusesMore) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04};
    CMemoryStream stream(data, 4);
    int value = 0;
    EXPECT_EQ(stream.read(&value, 1), 4u);
    // The first byte ends up lowest, as on a little-endian machine.
    EXPECT_EQ(value, 0x04030201);
    char byte = 0;
    try {
        // The position is 4, equal to the capacity. With nothing left at all a read throws; with
        // something left it returns short, as the next test shows.
        stream.read(&byte, 1);
        FAIL() << "read past the capacity";
    } catch (const COutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Reading out of range");
    }
    try {
        stream.write(&byte, 1);
        FAIL() << "a plain stream grew";
    } catch (const COutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Writing out of range");
    }
}

TEST(MemoryStreamTest, AShortReadTakesWhatIsLeftAndLeavesTheRestOfTheDestination) {
    const uint8_t data[] = {1, 2, 3, 4, 5};
    CMemoryStream stream(data, 5);
    // Position 2 of 5 leaves three bytes for a read of eight. The nines show which part of the
    // destination was not touched.
    stream.seek(0, 2);
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(stream.readData(out, 8), 3u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{3, 4, 5, 9, 9, 9, 9, 9}));
}

TEST(MemoryStreamTest, BytesBetweenSizeAndCapacityReadAsZero) {
    CDynamicMemoryStream stream;
    stream.writeData("xy", 2);
    stream.seek(0, 0);
    char out[6] = {'?', '?', '?', '?', '?', '?'};
    EXPECT_EQ(stream.readData(out, 6), 4u); // capacity (0 + 2) * 2
    // The length is given because the literal contains zero bytes. Size 2 and capacity 4 yield x,
    // y and two zeros; the last two question marks stay.
    EXPECT_EQ(std::string(out, 6), std::string("xy\0\0??", 6));
}

TEST(MemoryStreamTest, ALongTextKeepsItsLengthModuloSixtyFiveThousandFiveHundredThirtySix) {
    std::string text(70000, 'q');
    // Changing letters would show text taken from the wrong place, which a run of equal ones would
    // hide.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    CDynamicMemoryStream stream;
    // The length is kept in two bytes: 70000 - 65536 = 4464. Just that many characters are written
    // after the prefix.
    EXPECT_EQ(stream.writeUTF8(text), 2u + 4464u);
    const std::vector<uint8_t> bytes = bytesOf(stream);
    ASSERT_EQ(bytes.size(), 4466u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 4464);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), text.substr(0, 4464));
}

TEST(MemoryStreamTest, AnEmptyTextReadsBackEmptyOverAnEarlierValue) {
    CDynamicMemoryStream stream;
    stream.writeUTF8("");
    stream.seek(0, 0);
    // Starts with text, so that an empty result must come from clearing it.
    std::string out = "abc";
    EXPECT_EQ(stream.readUTF8(out), 2u);
    EXPECT_EQ(out, "");
}

TEST(MemoryStreamTest, ATextCutByTheEndOfTheStreamIsPaddedWithZeroBytes) {
    // The prefix announces 5 bytes but 2 follow. The call reports the 4 bytes it consumed, and the
    // text still gets its announced length, with three zeros at the end.
    const uint8_t data[] = {5, 0, 'h', 'i'};
    CMemoryStream stream(data, 4);
    std::string out;
    EXPECT_EQ(stream.readUTF8(out), 4u);
    EXPECT_EQ(out, std::string("hi\0\0\0", 5));
}

TEST(MemoryStreamTest, SeekMovesFromStartSizeOrPositionAndStaysInTheBuffer) {
    CDynamicMemoryStream stream;
    stream.writeData("abcdef", 6); // capacity 16
    struct Case {
        int origin, offset;
        // Origin 0 counts from the start, 1 from the size and 2 from the position, so the order
        // matters: {2, 3} gives 9 from the 6 left by the case before it. Results are held between
        // 0 and the capacity: 6 + 100 ends at 16.
        unsigned expected;
    } cases[] = {{0, 2, 2}, {1, 0, 6}, {2, 3, 9}, {7, 9, 9}, {0, -4, 0}, {1, 100, 16}};
    stream.seek(0, 0);
    for (const Case& c : cases) {
        stream.seek(c.origin, c.offset);
        EXPECT_EQ(stream.tell(), c.expected) << c.origin << " " << c.offset;
    }
}

TEST(MemoryStreamTest, CopiesDuplicateTheValidBytesAndEmptyStreamsCopyEmpty) {
    CDynamicMemoryStream full;
    full.writeData("abc", 3);
    CDynamicMemoryStream copy(full);
    EXPECT_NE(copy.getBuffer(), full.getBuffer());
    EXPECT_EQ(bytesOf(copy), bytesOf(full));
    EXPECT_EQ(copy.getCapacity(), full.getCapacity());
    // The position is not copied: that of the source is 3 after its write.
    EXPECT_EQ(copy.tell(), 0u);

    CDynamicMemoryStream empty;
    CDynamicMemoryStream emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getBuffer(), nullptr);
    // Assigning an empty stream must drop the bytes the copy held, down to a null buffer and no
    // capacity.
    copy = empty;
    EXPECT_EQ(copy.getBuffer(), nullptr);
    EXPECT_EQ(copy.getSize(), 0u);
    EXPECT_EQ(copy.getCapacity(), 0u);
    copy = copy;
    EXPECT_EQ(copy.getCapacity(), 0u);
}

TEST(MemoryStreamTest, WritingNothingAllocatesNothing) {
    CDynamicMemoryStream stream;
    EXPECT_EQ(stream.writeData("x", 0), 0u);
    EXPECT_EQ(stream.getBuffer(), nullptr);
    EXPECT_EQ(stream.getCapacity(), 0u);
}

TEST(MemoryStreamTest, NextPowerOfTwoIsTheSmallestNotBelow) {
    // A power of two maps to itself, and one more than 1024 already needs 2048.
    const unsigned cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {8, 8}, {20, 32}, {1025, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
}

} // namespace
