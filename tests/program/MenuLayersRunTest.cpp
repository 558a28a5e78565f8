// The menus over the island as a player taps them: a second tap on a menu's button while its menu is
// open changes nothing, and one close brings the island back, and with the shop its world sound; a
// dialog hides the texts of the menu under it.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "RecordedSound.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// Frames for a menu movie to load and show, or to go.
constexpr int kMenuSettleFrames = 30;

// A HUD button, the clip of the menu it opens, and that menu's close button.
struct MenuButton {
    const char* button;
    const char* menu;
    const char* close;
};

const MenuButton kMenuButtons[] = {
    {"containerCare.BottomBar.bottomBar.btn_shop", "shop_all", "shop_all.btn_quit"},
    {"containerCare.BottomBar.bottomBar.btn_bag", "menu_Bag", "menu_Bag.btn_close"},
    {"containerCare.TopBar.btn_gold", "menu_hardCashShop", "menu_hardCashShop.btn_close"},
};

class MenuLayersRunTest : public GameRunTest {
protected:
    // The island of a player past the tutorial, its HUD shown.
    bool OpenSavedIsland(GameSession& game) {
        std::string first;
        if (!SkipTutorial(&first)) {
            ADD_FAILURE() << first;
            return false;
        }
        return OpenIsland(game) && game.Command("wait " + std::to_string(kMenuSettleFrames));
    }
};

TEST_F(MenuLayersRunTest, ASecondTapOnAnOpenMenusButtonDoesNothingAndOneCloseBringsTheIslandBack) {
    GameSession game;
    ASSERT_TRUE(OpenSavedIsland(game)) << game.output();
    for (const MenuButton& entry : kMenuButtons) {
        SCOPED_TRACE(entry.menu);
        testsupport::PngPixels before, after;
        ASSERT_TRUE(Screenshot(game, before));
        const ClipBounds button = game.Bounds("hud", entry.button);
        ASSERT_TRUE(button.shown) << game.output();
        game.Step();
        ASSERT_TRUE(game.Tap(button.centreX(), button.centreY()));
        ASSERT_TRUE(game.AwaitShown("menus", entry.close).shown) << game.output();
        ASSERT_TRUE(game.Tap(button.centreX(), button.centreY()));
        ASSERT_TRUE(game.Command("wait " + std::to_string(kMenuSettleFrames)));
        ASSERT_TRUE(game.TapClip("menus", entry.close)) << game.output();
        ASSERT_TRUE(game.Command("wait " + std::to_string(kMenuSettleFrames)));
        EXPECT_FALSE(game.Bounds("menus", entry.menu).shown);
        ASSERT_TRUE(Screenshot(game, after));
        EXPECT_GE(sameShare(before, after), kIslandBackShare) << "the island is not back";
        EXPECT_TRUE(game.Bounds("hud", entry.button).shown) << "the HUD is not back";
    }
    EXPECT_EQ(game.Quit(), 0);
}

// The wind of the island's ambience, heard at the default volume through a centred mono voice: at
// the camera's start zoom, share (48 - 8) / (60 - 8) = 0.77 of its range (constants 113, 255, 256),
// above the top of layer 0's range (0.2 to 0.6, constants 242, 243), so at the layer's full gain.
constexpr double kHeardWind = kWindLevel * kVolume * kCentreGain;
// Under a full-screen menu the ambience is silent: at most this share of its level stays.
constexpr double kMutedShare = 0.1;
// The recording's windows: a click's search, the wind's measure, and its fade's length (constant 240,
// "WorldSoundFadeSeconds") with a margin.
constexpr double kClickWindow = 0.05, kClickStep = 0.025;
constexpr double kMeasureSeconds = 0.8;
constexpr double kFadeSeconds = 1.5;
// Frames at the real-time pace (10 a second): before the taps, under the shop, after its close.
constexpr char kBeforeTaps[] = "wait 20";
constexpr char kUnderTheShop[] = "wait 25";
constexpr char kAfterTheClose[] = "wait 35";

TEST_F(MenuLayersRunTest, TwoTapsOnTheShopButtonAndACloseBringTheWorldSoundBackToItsLevel) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string path = home_.file("sound.wav");
    const std::vector<std::string> options = recordedAtRealTime(path);
    const MenuButton& shop = kMenuButtons[0];
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, options) && game.Await(kIslandStarted, 120) &&
                game.Command(kBeforeTaps))
        << game.output();
    const ClipBounds button = game.Bounds("hud", shop.button);
    ASSERT_TRUE(button.shown) << game.output();
    // The second tap comes while the shop loads, when the HUD's button still takes it.
    ASSERT_TRUE(game.Tap(button.centreX(), button.centreY()) && game.Tap(button.centreX(), button.centreY()));
    ASSERT_TRUE(game.AwaitShown("menus", shop.close).shown) << game.output();
    ASSERT_TRUE(game.Command(kUnderTheShop));
    ASSERT_TRUE(game.TapClip("menus", shop.close)) << game.output();
    ASSERT_TRUE(game.Command(kAfterTheClose));
    ASSERT_EQ(game.Quit(), 0);

    const std::vector<int16_t> left = leftChannel(readFile(path));
    const auto clicks =
        heardSpans(left, kClickHz, kClickLevel * kVolume * kCentreGain, kClickWindow, kClickStep);
    ASSERT_GE(clicks.size(), 2u) << "the taps' clicks, then the close's";
    const double firstTap = clicks.front().first, close = clicks.back().first;
    ASSERT_GT(firstTap, kMeasureSeconds + kClickWindow);
    ASSERT_GT(close - firstTap, kFadeSeconds + kMeasureSeconds) << "the shop was not open long enough";
    ASSERT_GT(double(left.size()) / kRecordingRate, close + kFadeSeconds + kMeasureSeconds);
    const double before =
        toneAmplitude(left, kWindHz, firstTap - kClickWindow - kMeasureSeconds, firstTap - kClickWindow);
    const double under =
        toneAmplitude(left, kWindHz, close - kClickWindow - kMeasureSeconds, close - kClickWindow);
    const double after =
        toneAmplitude(left, kWindHz, close + kFadeSeconds, close + kFadeSeconds + kMeasureSeconds);
    EXPECT_GT(before, kHeardWind / kOneDecibel) << "before the taps";
    EXPECT_LT(before, kHeardWind * kOneDecibel) << "before the taps";
    EXPECT_LT(under, kHeardWind * kMutedShare) << "under the shop";
    EXPECT_GT(after, kHeardWind / kOneDecibel) << "after the close";
    EXPECT_LT(after, kHeardWind * kOneDecibel) << "after the close";
}

// The shop's cards carry their prices in white; the confirmation over them is opaque, with dark texts.
TEST_F(MenuLayersRunTest, TheShopsConfirmationHidesTheCardTextsUnderIt) {
    GameSession game;
    ASSERT_TRUE(OpenSavedIsland(game)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", "containerCare.BottomBar.bottomBar.btn_shop"));
    ASSERT_TRUE(game.AwaitShown("menus", "shop_all.card0.btn_buy").shown) << game.output();
    ASSERT_TRUE(game.Command("wait " + std::to_string(kMenuSettleFrames)));
    const Colour white = {255, 255, 255};
    const Colour dialog = sourceColour("menu_root.txt", 60);
    const Colour card = sourceColour("ShopMenu.txt", 6);
    const ClipBounds price = game.Bounds("menus", "shop_all.card1.price");
    ASSERT_TRUE(price.shown);
    testsupport::PngPixels open;
    ASSERT_TRUE(Screenshot(game, open));
    EXPECT_GT(textPixelsAt(open, price.left, price.top, price.right, price.bottom, white, card), 0)
        << "the card's price shows before the confirmation";

    ASSERT_TRUE(game.TapClip("menus", "shop_all.card0.btn_buy"));
    const ClipBounds confirm = game.AwaitShown("menus", "menu_shopConfirm");
    ASSERT_TRUE(confirm.shown) << game.output();
    // The card's price field, where the dialog covers it.
    const int left = std::max(price.left, confirm.left), right = std::min(price.right, confirm.right);
    const int top = std::max(price.top, confirm.top), bottom = std::min(price.bottom, confirm.bottom);
    ASSERT_TRUE(left < right && top < bottom) << "the dialog does not cover the card's price";
    testsupport::PngPixels covered;
    ASSERT_TRUE(Screenshot(game, covered));
    EXPECT_EQ(textPixelsAt(covered, left, top, right, bottom, white, dialog), 0)
        << "the card's price shows through the dialog";
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
