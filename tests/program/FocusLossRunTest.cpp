// The window loses the focus while a menu is open over the island and gets it back: the game pauses
// and lets go of its textures, then the menu closes and another opens, and no line of the run is an
// error. The focus goes through the platform's life cycle as a window system's news would.
#include "GameRunFixture.h"
#include "SeverityFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

constexpr char kSettle[] = "wait 30";
constexpr char kShopButton[] = "containerCare.BottomBar.bottomBar.btn_shop";
constexpr char kShopClose[] = "shop_all.btn_quit";
constexpr char kShop[] = "shop_all";
constexpr char kBagButton[] = "containerCare.BottomBar.bottomBar.btn_bag";
constexpr char kBagClose[] = "menu_Bag.btn_close";
// The delegate's line at each activation, the launch's included.
constexpr char kBecameActive[] = "[GameDelegate applicationDidBecomeActive]";

class FocusLossRunTest : public GameRunTest {};

TEST_F(FocusLossRunTest, AfterTheFocusComesBackAMenuClosesAnotherOpensAndNoLineIsAnError) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string severity = home_.file("severity.log");
    GameSession game;
    ASSERT_TRUE(OpenIsland(game, {kSeveritySetting + severity}) && game.Command(kSettle)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kShopButton)) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kShopClose).shown) << game.output();

    game.Step();
    ASSERT_TRUE(game.Command("lose-focus") && game.Command(kSettle)) << game.output();
    ASSERT_TRUE(game.Command("regain-focus") && game.Command(kSettle)) << game.output();
    EXPECT_EQ(occurrences(game.StepOutput(), kBecameActive), 1u) << game.StepOutput();

    ASSERT_TRUE(game.TapClip("menus", kShopClose)) << game.output();
    ASSERT_FALSE(game.AwaitHidden("menus", kShop).shown) << game.output();
    ASSERT_TRUE(game.Command(kSettle));
    ASSERT_TRUE(game.TapClip("hud", kBagButton)) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kBagClose).shown) << game.output();
    ASSERT_TRUE(game.Command(kSettle));
    EXPECT_EQ(game.Quit(), 0) << game.output();

    expectNoFaultyLine(severity);
}

} // namespace
