/*
 * Checks that encoding appends padded text to a string, and that decoding takes padded or unpadded
 * text and writes exactly the size that `Base64DecodedSize` announces.
 */
#include "twwebtools/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, EncodesWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"abcd", "YWJjZA=="}};
    for (const auto& c : cases) {
        // The text starts non-empty to show that the encoder appends and does not overwrite.
        std::string text = "x";
        ASSERT_TRUE(twwt::EncodeBase64(c.first.data(), c.first.size(), text));
        EXPECT_EQ("x" + c.second, text);
    }
}

TEST(Base64Test, EncodingNothingFails) {
    std::string text;
    EXPECT_FALSE(twwt::EncodeBase64("a", 0, text));
    EXPECT_FALSE(twwt::EncodeBase64(nullptr, 3, text));
    EXPECT_TRUE(text.empty());
}

TEST(Base64Test, DecodesWithOrWithoutPadding) {
    const std::pair<std::string, std::string> cases[] = {{"YWI=", "ab"}, {"YWI", "ab"},      {"YWJj", "abc"},
                                                         {"YQ==", "a"},  {"YWJjZA", "abcd"}, {"", ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.second.size(), twwt::Base64DecodedSize(c.first)) << c.first;
        // One spare byte holds '#', which must survive: a decoder writing past the announced size
        // would change it.
        std::string out(c.second.size() + 1, '#');
        const size_t written =
            twwt::DecodeBase64(c.first.data(), c.first.size(), reinterpret_cast<uint8_t*>(&out[0]));
        EXPECT_EQ(c.second.size(), written);
        EXPECT_EQ(c.second + "#", out);
    }
}

TEST(Base64Test, ALoneTrailingCharacterGivesNothing) {
    // Four characters give three bytes; the fifth carries only six bits, too few for a byte.
    EXPECT_EQ(3u, twwt::Base64DecodedSize("YWJjZ"));
}

} // namespace
