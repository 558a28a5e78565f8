#include "platform/ui/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

constexpr float kSize = 17;

TEST(TextMetricsTest, TheSystemFontGivesNarrowLettersLessRoomThanWideOnesAndScalesWithItsSize) {
    platform::setFixedCharacterWidth(std::nullopt);
    const float narrow = platform::textWidth("iiii", kSize);
    const float wide = platform::textWidth("WWWW", kSize);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow);
    EXPECT_NEAR(platform::textWidth("WWWW", 2 * kSize), 2 * wide, wide * 0.02f);
    EXPECT_FLOAT_EQ(platform::textWidth("", kSize), 0);
    // Each character counts once, however many bytes it takes.
    EXPECT_NEAR(platform::textWidth("\xC3\x89", kSize), platform::textWidth("E", kSize), kSize * 0.05f);
}

TEST(TextMetricsTest, TheLeadingLiesBetweenTheSizeAndHalfAgainIt) {
    const float leading = platform::lineHeight(kSize);
    EXPECT_GT(leading, kSize);
    EXPECT_LT(leading, 1.5f * kSize);
}

class WrappedTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setFixedCharacterWidth(10); }
    void TearDown() override { platform::setFixedCharacterWidth(std::nullopt); }
    static int Lines(const std::string& text, float width) {
        return int(platform::wrappedTextHeight(text, kSize, width) / platform::lineHeight(kSize) + 0.5f);
    }
};

TEST_F(WrappedTextTest, WordsMoveWholeToTheNextLineAndLineFeedsBreakLines) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"", 100, 0},
        {"abc", 100, 1},
        {"abcd efgh", 100, 1},       // 90 points: fits
        {"abcd efghij", 100, 2},     // 110 points: the second word moves down
        {"abcdefghijklmno", 100, 2}, // one word wider than a line breaks between characters
        {"a\nb\nc", 100, 3},
        {"a\n\nc", 100, 3}, // an empty line counts
        {"abc\n", 100, 1},  // a line feed at the end opens no line
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << '"' << c.text << '"';
}

} // namespace
