/*
 * Checks the draws a new player takes from the shared random sequence, the lookup of standard
 * member names and the memory layout of the image kinds.
 */
#include "plume/player/Player.h"
#include "plume/base/Clock.h"
#include "plume/base/Image.h"
#include "plume/base/Random.h"
#include "plume/player/StandardMembers.h"

#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

namespace {

int64_t calendarEndingIn3() {
    return 0x1200 + 3;
}

// The clock gives 0x1203, whose low byte is 3, so creating the player uses up three draws and the
// next one is the fourth of the sequence.
TEST(PlumePlayerTest, CreatingAPlayerDiscardsCalendarTimeAnd255Draws) {
    plume::resetRandom();
    for (int i = 0; i < 3; ++i)
        plume::nextRandom();
    const uint32_t fourth = plume::nextRandom();
    plume::resetRandom();
    plume::setCalendarClock(&calendarEndingIn3);
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::setCalendarClock(nullptr);
    EXPECT_EQ(plume::nextRandom(), fourth);
    EXPECT_EQ(player->getStamp(), 1);
    EXPECT_FALSE(player->isAS3());
}

TEST(PlumePlayerTest, StandardMemberIdsMatchExactly) {
    const std::pair<const char*, int> cases[] = {
        {"_x", 0},  {"x", 0},        {"rotation", 10},     {"_zrotation", 10}, {"prototype", 49},
        {"..", 38}, {"message", 83}, {"controllerID", 94}, {"_X", -1},         {"foo", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(plume::getStandardMemberId(plume::String(c.first)), c.second) << c.first;
}

TEST(PlumeImageTest, RowsFollowTheKindsPitchAndEveryBlockGoesBack) {
    testsupport::PlumeCountingHooks hooks;
    {
        plume::ImageRGB rgb(5, 2);
        EXPECT_EQ(rgb.pitch(), 16); // 15 rounded up to a multiple of 4
        EXPECT_EQ(rgb.scanline(1), rgb.data() + 16);
        plume::ImageRGBA rgba(3, 2);
        EXPECT_EQ(rgba.pitch(), 12);
        rgba.setPixel(2, 1, 1, 2, 3, 4);
        // Row 1 starts at byte 12 and pixel 2 at 2 * 4 = 8 within it; + 3 reaches its fourth byte,
        // the alpha.
        EXPECT_EQ(rgba.data()[12 + 8 + 3], 4);
        plume::ImageAlpha alpha(7, 1);
        EXPECT_EQ(alpha.pitch(), 7);
        EXPECT_EQ(alpha.kind(), plume::Image::ALPHA);
    }
    // The images have left their scope by now, so a block still live would be a leak.
    EXPECT_EQ(hooks.live(), 0u);
}

} // namespace
