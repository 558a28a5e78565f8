/*
 * Compares the MD5, Base64 and unique id helpers with fixed expected results. The Base64 encoder
 * and decoder are tested apart, each against literal text, so an error they shared could not
 * cancel itself out. Encoder input passes through bytesOf because the encoder takes a pointer and
 * a length.
 */
#include "platform/apple/PlatformText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(PlatformTextTest, Md5OfTheRfcExamples) {
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Md5Text(""));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Md5Text("abc"));
    EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", Md5Text("message digest"));
}

TEST(PlatformTextTest, EncodesGroupsWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many", "TWFueQ=="}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = bytesOf(c.first);
        EXPECT_EQ(c.second, EncodeBase64Lines(bytes.data(), bytes.size(), 0)) << c.first;
    }
}

TEST(PlatformTextTest, LinesHoldWholeGroups) {
    const std::vector<uint8_t> bytes(60, 'a'); // 80 characters
    const std::string long76 = EncodeBase64Lines(bytes.data(), bytes.size(), 76);
    EXPECT_EQ('\n', long76[76]);
    // 76 characters, one break and the remaining 4 make 81; the short last line gets no break.
    EXPECT_EQ(81u, long76.size());
    // A limit of 10 falls inside the third group, which is still finished, so lines hold 12
    // characters and breaks sit at 12, 25, 38 and so on.
    const std::string short10 = EncodeBase64Lines(bytes.data(), bytes.size(), 10);
    for (size_t line = 0; line < 6; ++line)
        EXPECT_EQ('\n', short10[line * 13 + 12]) << line;
    // 80 characters make six lines of 12 and one of 8 without a break.
    EXPECT_EQ(80u + 6, short10.size());
    const std::vector<uint8_t> twelve(9, 'b'); // exactly one line of 12
    EXPECT_EQ('\n', EncodeBase64Lines(twelve.data(), twelve.size(), 10).back());
}

TEST(PlatformTextTest, DecodesAsThePlatformDid) {
    // Spaces and line ends are skipped, decoding stops at padding, and an unpadded rest such as TQ
    // is dropped. T= gives L because T stands for 19, and 19 shifted left by two is 76, the code
    // of L.
    const std::pair<std::string, std::string> cases[] = {
        {"TWFu", "Man"}, {"TW Fu\n", "Man"}, {"TWFuTQ", "Man"}, {"TQ==TWFu", "M"},   {"TWE=", "Ma"},
        {"TQ", ""},      {"T=", "L"},        {"", ""},          {"TWFueQ==", "Many"}};
    for (const auto& c : cases)
        EXPECT_EQ(bytesOf(c.second), DecodeBase64Text(c.first)) << c.first;
    // Bytes outside ASCII empty the whole result, although a valid group comes before them.
    EXPECT_TRUE(DecodeBase64Text("TWFu\xC3\xA9").empty());
}

TEST(PlatformTextTest, UniqueIdsHaveTheStandardForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = NewUniqueIdText();
        ASSERT_EQ(36u, id.size());
        for (size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ('-', id[k]) << id;
            else
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[k])) && !std::islower(id[k])) << id;
        }
        seen.insert(id);
    }
    EXPECT_EQ(50u, seen.size());
}

} // namespace
