/*
 * Checks the web tools' text and digest helpers against fixed expected values: URL escaping, MD5
 * as hexadecimal text, SHA-256 fed in pieces, and a Base64 variant with its own alphabet and byte
 * order.
 */
#include "twwebtools/AltBase64.h"
#include "twwebtools/Digest.h"
#include "twwebtools/EncodeUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EncodeUrlTest, KeepsTheUnreservedAndEscapesTheRest) {
    struct Case {
        std::string text;
        const char* encoded;
    };
    // The last case gives its length, 4, because the text holds a zero byte that would otherwise
    // end it. That byte must come out as %00.
    const Case cases[] = {
        {"a/b c", "a%2Fb%20c"},
        {"a~b.c_d-e", "a~b.c_d-e"},
        {"", ""},
        {std::string("\xE9\x00=&", 4), "%E9%00%3D%26"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        EXPECT_TRUE(twwt::EncodeUrl(c.text, out));
        EXPECT_EQ(std::string("x") + c.encoded, out) << "appended";
    }
}

// Digests of RFC 1321's and FIPS 180-2's examples.
TEST(DigestTest, Md5AndSha256OfTheStandardsExamples) {
    // 32 digits and the terminating zero that `EXPECT_STREQ` needs.
    char hex[33] = {};
    ASSERT_TRUE(twwt::Md5ToHex("abc", 3, hex));
    EXPECT_STREQ("900150983CD24FB0D6963F7D28E17F72", hex);
    ASSERT_TRUE(twwt::Md5ToHex("message digest", 14, hex));
    EXPECT_STREQ("F96B697D7CB7938D525A2F31AAF161D0", hex);
    EXPECT_FALSE(twwt::Md5ToHex("abc", 0, hex));
    EXPECT_FALSE(twwt::Md5ToHex(nullptr, 3, hex));
    EXPECT_FALSE(twwt::Md5ToHex("abc", 3, nullptr));

    twwt::Sha256 sha;
    uint8_t digest[twwt::Sha256::kDigestSize];
    ASSERT_TRUE(sha.Init());
    // Fed as "a" and then "bc", the digest must equal that of "abc" in one piece, so the state has
    // to carry over between calls.
    ASSERT_TRUE(sha.Update("a", 1));
    ASSERT_TRUE(sha.Update("bc", 2));
    ASSERT_TRUE(sha.Final(digest));
    const uint8_t expected[] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + 32), std::vector<uint8_t>(digest, digest + 32));
}

// With the default order, "a" is 0, "b" 1, "A" 26, "_" 63: worked by hand from the code's rule.
TEST(AltBase64Test, GroupsAreLittleEndianNumbers) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // The first character is the lowest digit in base 64. For "baab_" the sum is 1 + 64 * 64 * 64
    // = 262145, or 0x040001, stored low byte first as 01 00 04. In "A_", 4058 is 0xFDA, of which
    // the one whole byte is 0xDA.
    const Case cases[] = {
        {"baaa", {0x01, 0x00, 0x00}},  // 1
        {"abaa", {0x40, 0x00, 0x00}},  // 64
        {"aaab", {0x00, 0x00, 0x04}},  // 262144
        {"____", {0xFF, 0xFF, 0xFF}},  // 2^24 - 1
        {"A_", {0xDA}},                // 26 + 64 * 63 = 4058: low byte
        {"baab_", {0x01, 0x00, 0x04}}, // a lone last character gives nothing
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(c.bytes.size(), twwt::AltBase64DecodedSize(c.text));
        // The extra last byte is a guard, checked below. It also keeps `data()` usable when the
        // text is empty.
        std::vector<uint8_t> out(c.bytes.size() + 1, 0xEE);
        EXPECT_EQ(c.bytes.size(), twwt::DecodeAltBase64(c.text, out.data()));
        EXPECT_EQ(c.bytes, std::vector<uint8_t>(out.begin(), out.begin() + long(c.bytes.size())));
        EXPECT_EQ(0xEE, out.back()) << "nothing past the size";
    }
    EXPECT_EQ(0u, twwt::DecodeAltBase64("baaa", nullptr));
}

} // namespace
