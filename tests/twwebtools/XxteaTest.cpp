/*
 * Checks XXTEA enciphering and deciphering against a fixed ciphertext, then by a round trip,
 * refused arguments and padded sizes. The fixed answer is needed because a round trip alone would
 * still pass if both directions shared one mistake. Lengths and capacities are in bytes, and the
 * caller supplies the output buffer.
 */
#include "twwebtools/Xxtea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const uint8_t kKey[17] = "qwertyuiopasdfgh";

// The text "Hello, XXTEA!" padded to 16 bytes, enciphered by an independent implementation of the
// published reference algorithm.
const char kPlain[16] = "Hello, XXTEA!\0\0";
const uint8_t kCipher[16] = {0x1b, 0x20, 0x5a, 0x1c, 0x90, 0xa2, 0xfa, 0x32,
                             0x8e, 0xe4, 0x5b, 0x93, 0xcc, 0x13, 0x49, 0x3f};

TEST(XxteaTest, EnciphersTheKnownAnswer) {
    uint8_t out[16] = {};
    // The length is the unpadded 13, so matching kCipher also proves that the call pads with zeros
    // up to 16.
    ASSERT_TRUE(twwt::EncryptXXTEA(kPlain, 13, out, sizeof(out), kKey));
    EXPECT_EQ(0, std::memcmp(out, kCipher, sizeof(out)));
}

TEST(XxteaTest, DeciphersTheKnownAnswer) {
    uint8_t out[16] = {};
    ASSERT_TRUE(twwt::DecryptXXTEA(kCipher, sizeof(kCipher), out, sizeof(out), kKey));
    EXPECT_EQ(0, std::memcmp(out, kPlain, sizeof(out)));
}

TEST(XxteaTest, NineBytesNeedTwelveAndComeBackWithThreeZeros) {
    const char plain[] = "123456789";
    uint8_t buffer[12];
    // The non-zero fill lets the check after the refused call notice a write to the first byte.
    std::memset(buffer, 0xAA, sizeof(buffer));
    EXPECT_FALSE(twwt::EncryptXXTEA(plain, 9, buffer, 11, kKey));
    EXPECT_EQ(0xAA, buffer[0]);
    ASSERT_TRUE(twwt::EncryptXXTEA(plain, 9, buffer, 12, kKey));
    // Source and destination are the same buffer, so this also covers deciphering in place.
    ASSERT_TRUE(twwt::DecryptXXTEA(buffer, 12, buffer, 12, kKey));
    EXPECT_EQ(0, std::memcmp(buffer, "123456789\0\0\0", 12));
}

TEST(XxteaTest, RefusesBadArguments) {
    uint8_t buffer[16] = {};
    // Each call here has a single fault. Seven bytes would pad to eight, yet are refused, so the
    // minimum applies to the length before padding.
    EXPECT_FALSE(twwt::EncryptXXTEA(kPlain, 7, buffer, sizeof(buffer), kKey));
    EXPECT_FALSE(twwt::EncryptXXTEA(kPlain, 8, buffer, sizeof(buffer), nullptr));
    EXPECT_FALSE(twwt::EncryptXXTEA(nullptr, 8, buffer, sizeof(buffer), kKey));
    EXPECT_FALSE(twwt::DecryptXXTEA(kCipher, 10, buffer, sizeof(buffer), kKey));
    EXPECT_FALSE(twwt::DecryptXXTEA(kCipher, 0, buffer, sizeof(buffer), kKey));
    EXPECT_FALSE(twwt::DecryptXXTEA(kCipher, 16, buffer, 12, kKey));
    EXPECT_FALSE(twwt::DecryptXXTEA(kCipher, 16, nullptr, 16, kKey));
}

TEST(XxteaTest, PaddedSizeRoundsUpToWords) {
    // Pairs of byte length and expected padded size: 5 needs two 4-byte words, hence 8, while 0
    // and 4 stay unchanged.
    const size_t cases[][2] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], twwt::XXTEAPaddedSize(c[0])) << c[0];
}

} // namespace
