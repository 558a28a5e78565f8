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
// After this frame a new player's island takes taps (the tutorial's start is over).
constexpr int kLevelUpAt = 130;
constexpr int kShareAt = 160;
constexpr int kLastFrame = 190;
// hud.txt: "debug_menu" at (352, 344) with its level-up button, 120 by 40, at (0, 48);
// "LevelUpDialogPlayer" at (312, 120): its box (rectangle 940) 400 by 160, the share button at
// (20, 100) and the connect panel (rectangle 942) at (150, 100), both 120 by 40.
constexpr int kButtonHalfWidth = 60, kButtonHalfHeight = 20;
constexpr int kLevelUpButtonX = 352, kLevelUpButtonY = 344 + 48;
constexpr int kDialogX = 312, kDialogY = 120;
constexpr int kShareButtonX = kDialogX + 20, kShareButtonY = kDialogY + 100;
constexpr int kConnectPanelX = kDialogX + 150, kConnectPanelY = kDialogY + 100;
constexpr int kBoxShape = 940, kConnectShape = 942;

std::vector<std::string> tapOnButton(int frame, int movieX, int movieY) {
    const float scale = movieScale();
    return {"--tap", std::to_string(frame), std::to_string(int(float(movieX + kButtonHalfWidth) * scale)),
            std::to_string(int(float(movieY + kButtonHalfHeight) * scale))};
}

class ShareDialogScreenTest : public GameRunTest {
protected:
    GameRun Run(const std::vector<std::vector<std::string>>& taps, testsupport::PngPixels& screen) {
        const std::string path = home_.file("share" + std::to_string(++runs) + ".png");
        std::vector<std::string> options = {"--screenshot", path};
        for (const std::vector<std::string>& tap : taps)
            options.insert(options.end(), tap.begin(), tap.end());
        const GameRun run = RunGame({kDevelopmentOn}, std::to_string(kLastFrame).c_str(), options);
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        return run;
    }
    static Colour At(const testsupport::PngPixels& screen, int movieX, int movieY) {
        const float scale = movieScale();
        return colourAt(screen, int(float(movieX) * scale), int(float(movieY) * scale));
    }
    static Colour PanelCentre(const testsupport::PngPixels& screen) {
        return At(screen, kConnectPanelX + kButtonHalfWidth, kConnectPanelY + kButtonHalfHeight);
    }
    static Colour BoxTop(const testsupport::PngPixels& screen) {
        return At(screen, kDialogX + 200, kDialogY + 40);
    }
    int runs = 0;
};

TEST_F(ShareDialogScreenTest, TheLevelUpDialogsShareButtonWithoutANetworkShowsTheConnectPanel) {
    testsupport::PngPixels screen;
    const GameRun run = Run({tapOnButton(kLevelUpAt, kLevelUpButtonX, kLevelUpButtonY),
                             tapOnButton(kShareAt, kShareButtonX, kShareButtonY)},
                            screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    const Colour box = BoxTop(screen);
    EXPECT_TRUE(near(box, sourceColour("hud.txt", kBoxShape))) << box[0] << " " << box[1] << " " << box[2];
    const Colour panel = PanelCentre(screen);
    EXPECT_TRUE(near(panel, sourceColour("hud.txt", kConnectShape)))
        << panel[0] << " " << panel[1] << " " << panel[2];
}

TEST_F(ShareDialogScreenTest, BeforeTheShareButtonTheDialogHidesItsConnectPanel) {
    testsupport::PngPixels screen;
    const GameRun run = Run({tapOnButton(kLevelUpAt, kLevelUpButtonX, kLevelUpButtonY)}, screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_TRUE(near(BoxTop(screen), sourceColour("hud.txt", kBoxShape))) << "the dialog is up";
    EXPECT_TRUE(near(PanelCentre(screen), sourceColour("hud.txt", kBoxShape))) << "the box, not the panel";

    const GameRun untouched = Run({}, screen);
    ASSERT_EQ(untouched.status, 0) << untouched.log;
    EXPECT_FALSE(near(BoxTop(screen), sourceColour("hud.txt", kBoxShape))) << "no level-up, no dialog";
}

} // namespace
