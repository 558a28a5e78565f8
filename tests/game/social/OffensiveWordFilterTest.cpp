/*
 * Checks a filter that replaces listed words in a text with stars, one for each byte, so the text
 * keeps its length. The list is text with one word a line, set directly or loaded from the bundle
 * by language. Each load replaces the list, and a failed one leaves it empty.
 */
#include "game/social/OffensiveWordFilter.h"

#include "core/localization/Languages.h"
#include "support/FsSandbox.h"

#include "lumora/io/TwfFileSystem.h"

#include <gtest/gtest.h>

namespace {

struct CensorCase {
    const char* words;
    const char* text;
    const char* expected;
};

class OffensiveWordFilterTest : public ::testing::TestWithParam<CensorCase> {};

TEST_P(OffensiveWordFilterTest, EveryOccurrenceOfEveryWordIsStarredByteForByte) {
    OffensiveWordFilter filter;
    ASSERT_TRUE(filter.SetWordList(GetParam().words));
    EXPECT_EQ(filter.Censor(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OffensiveWordFilterTest,
    ::testing::Values(CensorCase{"rot\n", "rotrot and rot", "****** and ***"},
                      CensorCase{"ab\r\ncd\n", "xabcdab", "x******"},
                      CensorCase{"\n  \nmud\n", "mudmud", "******"},
                      CensorCase{"b\u00e4h\n", "B\u00e4h b\u00e4h", "B\u00e4h ****"}, // four bytes
                      CensorCase{"", "anything", "anything"}, CensorCase{"word", "", ""}));

TEST(OffensiveWordFilterLoadTest, TheLanguagesListIsReadFromTheBundleAndADamagedOneLeavesNone) {
    testsupport::FsSandbox sandbox;
    const boost::intrusive_ptr<lumora::io::IFileSystem> files(new lumora::io::CTwfFileSystem(sandbox.fs()));
    sandbox.makeDirectory("bundle/texts");
    sandbox.write("bundle/texts/offensive_FR.lang", "zut\nflute\n");
    OffensiveWordFilter filter;
    ASSERT_TRUE(filter.Load(*files, LANGUAGE_FRENCH));
    EXPECT_EQ(filter.Censor("zut, zut et flute"), "***, *** et *****");

    // The French words are still loaded at this point, so the empty list below shows that the
    // failure cleared them.
    EXPECT_FALSE(filter.Load(*files, LANGUAGE_GERMAN)) << "no German list";
    EXPECT_TRUE(filter.GetWords().empty());
    // The length is given because the text holds a zero byte, where the string would otherwise
    // end: 3 + 1 + 4 = 8.
    sandbox.write("bundle/texts/offensive_EN.lang", std::string("bad\0word", 8));
    EXPECT_FALSE(filter.Load(*files, LANGUAGE_ENGLISH));
    EXPECT_TRUE(filter.GetWords().empty());
    // One past the last language, so there is no list to look for.
    EXPECT_FALSE(filter.Load(*files, LANGUAGE_COUNT));
}

} // namespace
