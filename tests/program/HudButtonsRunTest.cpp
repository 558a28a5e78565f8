// The HUD on each screen shape the game supports (the phone's 960 by 640 and, with "-ipad", the pad's
// 1,024 by 768): every button lies inside the screen, and a tap on it opens what it names; closing
// that brings the island back. A visit's social bar stands at the screen's foot.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "ScreenShapes.h"
#include "VisitSteps.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kSettleFrames = 30;
// At most this many pixels below the bottom bar's buttons.
constexpr int kFootMargin = 20;

// A HUD button, a clip the screen it opens shows, and the button that closes that screen (the HUD
// button itself when it toggles). The buttons whose screens need an online service (the neighbours,
// the maker's news, the portal) or another island (the castle, the map's missions) are only checked
// to lie on the screen.
struct HudButton {
    std::string button;
    const char* openMovie = nullptr;
    const char* opened = nullptr;
    const char* closeMovie = nullptr;
    const char* close = nullptr;
};

constexpr char kBar[] = "containerCare.BottomBar.bottomBar.";
constexpr char kTop[] = "containerCare.TopBar.";

std::string in(const char* bar, const char* name) {
    return std::string(bar) + name;
}

const HudButton kButtons[] = {
    {in(kTop, "btn_gold"), "menus", "menu_hardCashShop.btn_close", "menus", "menu_hardCashShop.btn_close"},
    {in(kTop, "btn_crystals"), "menus", "menu_hardCashShop.btn_close", "menus",
     "menu_hardCashShop.btn_close"},
    {in(kTop, "btn_fstone")},
    {in(kTop, "btn_xp")},
    {in(kTop, "tarnwick_button")},
    {in(kTop, "btn_castle")},
    {in(kBar, "btn_menu")},
    {in(kBar, "btn_shop"), "menus", "shop_all.btn_quit", "menus", "shop_all.btn_quit"},
    {in(kBar, "btn_bag"), "menus", "menu_Bag.btn_close", "menus", "menu_Bag.btn_close"},
    {in(kBar, "btn_friends")},
    {in(kBar, "btn_story")},
    {in(kBar, "btn_tarnwick")},
    {in(kBar, "btn_turn")},
    {in(kBar, "btn_options"), "menus", "menu_options.btn_close", "menus", "menu_options.btn_close"},
    {in(kBar, "btn_edit"), "hud", "containerCare.BottomBar.bottomBar.btn_quit", "hud",
     "containerCare.BottomBar.bottomBar.btn_quit"},
    {in(kBar, "goal.btn_goal"), "hud", "containerCare.BottomBar.bottomBar.goal.goalOne", "hud",
     "containerCare.BottomBar.bottomBar.goal.btn_goal"},
};

::testing::AssertionResult onScreen(const ClipBounds& clip, const ScreenShape& shape) {
    if (clip.left >= 0 && clip.top >= 0 && clip.right <= shape.width && clip.bottom <= shape.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << clip.left << " " << clip.top << " " << clip.right << " "
                                         << clip.bottom << " off the " << shape.name << "'s screen";
}

class HudButtonsRunTest : public GameRunTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(HudButtonsRunTest, EveryButtonLiesOnTheScreenAndOpensWhatItNames) {
    const ScreenShape& shape = GetParam();
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, shape.options) && game.Await(kIslandStarted, 120) &&
                game.Command("wait " + std::to_string(kSettleFrames)))
        << game.output();
    // The bottom bar stands at the screen's foot on either shape.
    const ClipBounds shop = game.Bounds("hud", in(kBar, "btn_shop"));
    EXPECT_GE(shop.bottom, shape.height - kFootMargin) << shop.bottom;
    for (const HudButton& entry : kButtons) {
        SCOPED_TRACE(entry.button);
        const ClipBounds button = game.Bounds("hud", entry.button);
        ASSERT_TRUE(button.shown) << game.output();
        EXPECT_TRUE(onScreen(button, shape));
        if (!entry.opened) continue;
        testsupport::PngPixels before, after;
        ASSERT_TRUE(Screenshot(game, before));
        EXPECT_EQ(before.width, shape.width);
        EXPECT_EQ(before.height, shape.height);
        ASSERT_TRUE(game.Tap(button.centreX(), button.centreY()));
        const ClipBounds opened = game.AwaitShown(entry.openMovie, entry.opened);
        ASSERT_TRUE(opened.shown) << game.output();
        ASSERT_TRUE(game.TapClip(entry.closeMovie, entry.close)) << game.output();
        ASSERT_TRUE(game.Command("wait " + std::to_string(kSettleFrames)));
        EXPECT_FALSE(game.Bounds(entry.openMovie, entry.opened).shown);
        ASSERT_TRUE(Screenshot(game, after));
        EXPECT_GE(sameShare(before, after), kIslandBackShare) << "the island is not back";
    }
    EXPECT_EQ(game.Quit(), 0);
}

// The social bar of a visit stands at the foot with the bottom bar, and its way home takes a tap.
TEST_P(HudButtonsRunTest, AVisitsSocialBarStandsAtTheFootAndItsWayHomeTakesATap) {
    const ScreenShape& shape = GetParam();
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const CommunityWithAFriend community;
    GameSession game;
    ASSERT_TRUE(StartSession(game, community.Settings(), shape.options) && game.Await(kIslandStarted, 120) &&
                game.Await(kVisitorFriendsListed) && game.Command(kVisitSettle))
        << game.output();
    ASSERT_TRUE(VisitTheFriend(game)) << game.output();
    const ClipBounds home = game.Bounds("hud", kVisitHomeButton);
    ASSERT_TRUE(home.shown) << game.output();
    EXPECT_TRUE(onScreen(home, shape));
    EXPECT_GE(home.bottom, shape.height - kFootMargin) << home.bottom;
    ASSERT_TRUE(ComeHome(game)) << game.output();
    EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudButtonsRunTest, ::testing::ValuesIn(kScreenShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return info.param.name; });

} // namespace
