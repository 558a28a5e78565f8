// The sample HUD's developer menu fills itself from the game's object on load: only a game run with the
// development setting holds that native, so a player's game never shows the menu, and a developer's
// shows the bundle's version line in it.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace programtest;

constexpr char kDevelopmentOff[] = "FABLEMOOR_DEVELOPMENT=";
constexpr char kDevelopmentOn[] = "FABLEMOOR_DEVELOPMENT=1";
// hud.txt: "debug_menu" placed at (352, 344), its box (rectangle 920) 320 by 40, its version field
// from (8, 8) to (312, 32) inside it with white text.
constexpr int kMenuX = 352, kMenuY = 344;
constexpr int kBoxShape = 920;
constexpr MovieRect kVersionField = {kMenuX + 8, kMenuY + 8, kMenuX + 312, kMenuY + 32};
constexpr Colour kTextColour = {255, 255, 255};
constexpr int kLeastGlyphPixels = 40;
constexpr char kWideVersion[] = "WWWWWWWWWWWWWWWWWWWW";

class DebugMenuScreenTest : public GameRunTest {
protected:
    testsupport::PngPixels Screen(const char* setting, GameRun* run) {
        const std::string path = home_.file("screen.png");
        *run = RunGame({setting}, kFrames, {"--screenshot", path});
        testsupport::PngPixels screen;
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run->log;
        return screen;
    }
    // A point of the box left of where the field's text starts.
    static bool BoxShown(const testsupport::PngPixels& screen) {
        const float scale = movieScale();
        return near(colourAt(screen, int((kMenuX + 4) * scale), int((kMenuY + 20) * scale)),
                    sourceColour("hud.txt", kBoxShape));
    }
    static int VersionPixels(const testsupport::PngPixels& screen) {
        return textPixels(screen, kVersionField, kTextColour, sourceColour("hud.txt", kBoxShape));
    }
};

TEST_F(DebugMenuScreenTest, WithoutTheDevelopmentSettingTheMenuHasNoNativeAndStaysHidden) {
    GameRun run;
    const testsupport::PngPixels screen = Screen(kDevelopmentOff, &run);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_FALSE(BoxShown(screen));
}

TEST_F(DebugMenuScreenTest, WithTheDevelopmentSettingTheMenuShowsTheBundlesVersionLine) {
    GameRun run;
    const testsupport::PngPixels sample = Screen(kDevelopmentOn, &run);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(sample.width, kHeldWidth);
    EXPECT_TRUE(BoxShown(sample));
    const int samplePixels = VersionPixels(sample);
    EXPECT_GE(samplePixels, kLeastGlyphPixels) << "\"1.0.0 sample\"";

    // A wider first line in the bundle's version file covers more of the field.
    std::ofstream(home_.file("bundle/data/version"), std::ios::trunc) << kWideVersion << "\nsecond line\n";
    const testsupport::PngPixels wide = Screen(kDevelopmentOn, &run);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(BoxShown(wide));
    EXPECT_GT(VersionPixels(wide), samplePixels * 2);
}

} // namespace
