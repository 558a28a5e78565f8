#include "core/strings/SharedStringTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

TEST(SharedStringsTest, TheTableHoldsFourHundredTwentyTwoDistinctTexts) {
    ASSERT_EQ(strings::kSharedStringCount, 422u);
    const std::set<std::string> distinct(std::begin(strings::kAllSharedStrings),
                                         std::end(strings::kAllSharedStrings));
    EXPECT_EQ(distinct.size(), 422u);
    size_t upper = 0, lower = 0;
    for (const std::string text : strings::kAllSharedStrings) {
        upper += startsWith(text, "EVT_");
        lower += startsWith(text, "evt_");
    }
    EXPECT_EQ(upper, 208u);
    EXPECT_EQ(lower, 196u);
    // The paths and file names come first, then the thirteen keys; the free-currency offers end it.
    EXPECT_STREQ(strings::kAllSharedStrings[0], "./data/");
    EXPECT_STREQ(strings::kAllSharedStrings[4], "game_perf.cfg");
    EXPECT_STREQ(strings::kAllSharedStrings[17], "action");
    EXPECT_STREQ(strings::kAllSharedStrings[18], "EVT_MUSIC_TITLE");
    EXPECT_STREQ(strings::kAllSharedStrings[421], "EVT_FREE_CASH_FOLLOW");
}

TEST(SharedStringsTest, TextsAreExactBlanksIncluded) {
    EXPECT_EQ(std::string(strings::EVT_GOT_MAIL), "EVT_GOT_MAIL ");
    EXPECT_NE(std::string(strings::EVT_GOT_MAIL), "EVT_GOT_MAIL");
    EXPECT_STREQ(strings::kCachesDir, "../Library/Caches/");
    EXPECT_STREQ(strings::kDeviceCachesDir, "./device/Library/Caches/");
    EXPECT_STREQ(strings::kConstantsFile, "constants/constants.xml");
    EXPECT_STREQ(strings::kKeyProjectileID, "projectileID");
    EXPECT_STREQ(strings::evt_vaccumster_wind, "evt_vaccumster_wind");
}

} // namespace
