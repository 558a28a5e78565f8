/*
 * Checks the codec that enciphers and compresses save blocks in place of the caller's data. A test
 * wraps its bytes in a Block, whose pointer and length the codec updates, then inspects the header
 * words and turns the block back. The refusal tests patch lengths in the header and expect false.
 * zlib itself is called as an independent check of the compressed form.
 */
#include "engine/save/SaveCodec.h"

#include "lumora/core/LittleEndian.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A block from new[] holding the bytes, as the codec takes it.
struct Block {
    // The extra byte keeps the allocation non-empty for an empty block, whose source pointer may
    // be null and is therefore not copied from.
    explicit Block(const std::vector<uint8_t>& bytes)
        : data(new uint8_t[bytes.size() + 1]), length(uint32_t(bytes.size())) {
        if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    }
    // Frees whatever block the pointer holds after the codec calls, so it must still come from
    // new[].
    ~Block() { delete[] data; }
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(data, data + length); }

    uint8_t* data;
    uint32_t length;
};

std::vector<uint8_t> sequence(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

TEST(SaveCodecTest, EncipheredLengthIsRoundedUpAndDecipheringKeepsThePadding) {
    Block block(sequence(9));
    ASSERT_TRUE(SaveCodec::Encrypt(block.data, block.length));
    // 9 bytes are padded to 12, and a four-byte length goes in front: 16. The stored length is the
    // padded one, so deciphering returns 12 bytes with three zeros at the end.
    EXPECT_EQ(16u, block.length);
    EXPECT_EQ(12u, lumora::core::readLE32(block.data));
    ASSERT_TRUE(SaveCodec::Decrypt(block.data, block.length));
    std::vector<uint8_t> expected = sequence(9);
    expected.insert(expected.end(), 3, 0);
    EXPECT_EQ(expected, block.bytes());
}

TEST(SaveCodecTest, EncipheringNeedsEightBytes) {
    Block seven(sequence(7));
    EXPECT_FALSE(SaveCodec::Encrypt(seven.data, seven.length));
    Block eight(sequence(8));
    ASSERT_TRUE(SaveCodec::Encrypt(eight.data, eight.length));
    EXPECT_EQ(12u, eight.length);
}

TEST(SaveCodecTest, DecipheringRefusesBadLengths) {
    // Twelve bytes follow the length word: 0 is empty, 10 is no multiple of four, and 64 runs past
    // the block.
    const uint32_t storedLengths[] = {0, 10, 64};
    for (uint32_t stored : storedLengths) {
        std::vector<uint8_t> bytes(4 + 12, 0x5A);
        for (int i = 0; i < 4; ++i)
            bytes[i] = uint8_t(stored >> (8 * i));
        Block block(bytes);
        EXPECT_FALSE(SaveCodec::Decrypt(block.data, block.length)) << stored;
    }
}

TEST(SaveCodecTest, CompressedBlockHoldsLengthsAndAZlibStream) {
    const std::vector<uint8_t> plain = sequence(1000);
    Block block(plain);
    ASSERT_TRUE(SaveCodec::Compress(block.data, block.length));
    EXPECT_EQ(1000u, lumora::core::readLE32(block.data));
    // The header is two words, the plain length and the zlib length, so the stream starts at byte
    // 8.
    const uint32_t packed = lumora::core::readLE32(block.data + 4);
    EXPECT_EQ(packed + 8, block.length);
    std::vector<uint8_t> inflated(1000);
    uLongf inflatedLength = inflated.size();
    ASSERT_EQ(Z_OK, uncompress(inflated.data(), &inflatedLength, block.data + 8, packed));
    EXPECT_EQ(plain, inflated);
    ASSERT_TRUE(SaveCodec::Uncompress(block.data, block.length));
    EXPECT_EQ(plain, block.bytes());
}

TEST(SaveCodecTest, EmptyBlockCompresses) {
    Block block({});
    ASSERT_TRUE(SaveCodec::Compress(block.data, block.length));
    EXPECT_EQ(0u, lumora::core::readLE32(block.data));
    // An array needs at least one element; outLength still tells zlib there is no room.
    uint8_t out[1];
    uLongf outLength = 0;
    EXPECT_EQ(Z_OK, uncompress(out, &outLength, block.data + 8, lumora::core::readLE32(block.data + 4)));
    ASSERT_TRUE(SaveCodec::Uncompress(block.data, block.length));
    EXPECT_EQ(0u, block.length);
}

TEST(SaveCodecTest, UncompressRefusesWrongHeaders) {
    Block reference(sequence(300));
    ASSERT_TRUE(SaveCodec::Compress(reference.data, reference.length));
    const std::vector<uint8_t> good = reference.bytes();
    struct Case {
        const char* what;
        int field;
        uint32_t value;
    };
    // Field selects the header word to overwrite, with the rest left intact. The block's full size
    // is 8 too many for the zlib length, because it counts the header.
    const Case cases[] = {{"plain length too small", 0, 200},
                          {"zlib length beyond the block", 1, uint32_t(good.size())},
                          {"plain length no zlib stream can hold", 0, 0xFFFFFFF0u}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[4 * c.field + i] = uint8_t(c.value >> (8 * i));
        Block block(bytes);
        EXPECT_FALSE(SaveCodec::Uncompress(block.data, block.length)) << c.what;
    }
}

TEST(SaveCodecTest, UncompressRefusesPlainLengthsPastTheLargestBlock) {
    // zlib data long enough that even 0xFFFFFFFF plain bytes pass the ratio test: a real stream, then
    // filler up to 4.2 MB that zlib never reaches.
    Block stream(sequence(1 << 20));
    ASSERT_TRUE(SaveCodec::Compress(stream.data, stream.length));
    std::vector<uint8_t> bytes = stream.bytes();
    bytes.resize(8 + 4200000, 0);
    // Deflate expands at most about 1032 to 1, and 4200000 times that exceeds 0xFFFFFFFF, so the
    // ratio cannot rule these lengths out. The second is one byte over 64 MiB.
    for (uint32_t plain : {0xFFFFFFFFu, (64u << 20) + 1}) {
        SCOPED_TRACE(plain);
        std::vector<uint8_t> claimed = bytes;
        for (int i = 0; i < 4; ++i) {
            claimed[size_t(i)] = uint8_t(plain >> (8 * i));
            claimed[size_t(4 + i)] = uint8_t(4200000u >> (8 * i));
        }
        Block block(claimed);
        EXPECT_FALSE(SaveCodec::Uncompress(block.data, block.length));
        EXPECT_EQ(0u, block.length);
    }
}

TEST(SaveCodecTest, CompressRefusesBlocksPastTheLargestKept) {
    // The same 64 MiB bound applies when compressing; a refused block ends with length 0.
    Block block(std::vector<uint8_t>((64u << 20) + 1, 7));
    EXPECT_FALSE(SaveCodec::Compress(block.data, block.length));
    EXPECT_EQ(0u, block.length);
}

} // namespace
