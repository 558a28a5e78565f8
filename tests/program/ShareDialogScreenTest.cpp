// The sample HUD's share dialogs in the shipped game: a developer raises the player a level from the
// developer menu, the level-up dialog opens, and its share button, with no network logged in, shows
// the dialog's connect panel so that the player can log in there.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kDevelopmentOn[] = "FABLEMOOR_DEVELOPMENT=1";
constexpr char kLevelUpButton[] = "debug_menu.btn_levelUp";
constexpr char kLevelUpDialog[] = "LevelUpDialogPlayer";
constexpr char kShareButton[] = "LevelUpDialogPlayer.btn_share";
constexpr char kConnectPanel[] = "LevelUpDialogPlayer.networkConnect";
// hud.txt: the dialog's box (rectangle 940) and the connect panel's face (rectangle 942).
constexpr int kBoxShape = 940, kConnectShape = 942;

class ShareDialogScreenTest : public GameRunTest {
protected:
    // A developer past the tutorial on the island, who raises the player a level.
    bool LevelUp(GameSession& game) {
        std::string first;
        if (!SkipTutorial(&first)) {
            ADD_FAILURE() << first;
            return false;
        }
        return OpenIsland(game, {kDevelopmentOn}) && game.TapClip("hud", kLevelUpButton) &&
               game.AwaitShown("hud", kLevelUpDialog).shown;
    }
    static bool Near(const testsupport::PngPixels& screen, int x, int y, int shape) {
        return near(colourAt(screen, x, y), sourceColour("hud.txt", shape));
    }
};

TEST_F(ShareDialogScreenTest, TheLevelUpDialogsShareButtonWithoutANetworkShowsTheConnectPanel) {
    GameSession game;
    ASSERT_TRUE(LevelUp(game)) << game.output();
    // The dialog names the level it reached.
    const std::string headline = game.Text("hud", "LevelUpDialogPlayer.headline");
    EXPECT_NE(headline.find("level 3"), std::string::npos) << headline;
    EXPECT_EQ("200", game.Text("hud", "LevelUpDialogPlayer.reward0.tf"));
    ASSERT_TRUE(game.TapClip("hud", kShareButton)) << game.output();
    const ClipBounds panel = game.AwaitShown("hud", kConnectPanel);
    ASSERT_TRUE(panel.shown) << game.output();
    const ClipBounds box = game.Bounds("hud", kLevelUpDialog);
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_TRUE(Near(screen, box.centreX(), box.top + 8, kBoxShape)) << "the dialog is up";
    EXPECT_TRUE(Near(screen, panel.left + 3, panel.bottom - 3, kConnectShape)) << "the connect panel";
}

TEST_F(ShareDialogScreenTest, BeforeTheShareButtonTheDialogHidesItsConnectPanel) {
    GameSession game;
    ASSERT_TRUE(LevelUp(game)) << game.output();
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", kConnectPanel).shown);
    const ClipBounds box = game.Bounds("hud", kLevelUpDialog);
    const ClipBounds share = game.Bounds("hud", kShareButton);
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    EXPECT_TRUE(Near(screen, box.centreX(), box.top + 8, kBoxShape)) << "the dialog is up";
    // Where the panel would stand, right of the share button: the box.
    EXPECT_TRUE(Near(screen, share.right + 30, share.bottom - 3, kBoxShape)) << "the box, not the panel";
    // The continue button closes the dialog.
    ASSERT_TRUE(game.TapClip("hud", "LevelUpDialogPlayer.btn_continue"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", kLevelUpDialog).shown);
}

} // namespace
