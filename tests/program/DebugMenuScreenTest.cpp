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
// hud.txt: the menu's box (rectangle 920) behind its version field, which has white text.
constexpr char kMenu[] = "debug_menu";
constexpr char kVersion[] = "debug_menu.version";
constexpr int kBoxShape = 920;
constexpr Colour kTextColour = {255, 255, 255};
constexpr int kLeastGlyphPixels = 40;
constexpr char kWideVersion[] = "WWWWWWWWWWWWWWWWWWWW";

class DebugMenuScreenTest : public GameRunTest {
protected:
    // A new player's first screen under the setting: the menu's bounds, its version field's text and
    // how many pixels its glyphs cover.
    struct Shown {
        ClipBounds menu;
        std::string version;
        int versionPixels = 0;
        bool boxShown = false;
    };
    Shown Run(const char* setting) {
        Shown shown;
        GameSession game;
        if (!StartSession(game, {setting}) || !game.Await(kTutorialStarted, 120)) {
            ADD_FAILURE() << game.output();
            return shown;
        }
        shown.menu = game.Bounds("hud", kMenu);
        shown.version = game.Text("hud", kVersion);
        const ClipBounds field = game.Bounds("hud", kVersion);
        testsupport::PngPixels screen;
        if (!Screenshot(game, screen)) {
            ADD_FAILURE() << "no screenshot";
            return shown;
        }
        const Colour box = sourceColour("hud.txt", kBoxShape);
        // The box shows right of the field's text.
        shown.boxShown = field.found && near(colourAt(screen, field.right + 4, field.centreY()), box);
        shown.versionPixels =
            textPixelsAt(screen, field.left, field.top, field.right, field.bottom, kTextColour, box);
        return shown;
    }
};

TEST_F(DebugMenuScreenTest, WithoutTheDevelopmentSettingTheMenuHasNoNativeAndStaysHidden) {
    const Shown shown = Run(kDevelopmentOff);
    ASSERT_TRUE(shown.menu.found);
    EXPECT_FALSE(shown.menu.shown);
    EXPECT_FALSE(shown.boxShown);
}

TEST_F(DebugMenuScreenTest, WithTheDevelopmentSettingTheMenuShowsTheBundlesVersionLine) {
    const Shown sample = Run(kDevelopmentOn);
    EXPECT_TRUE(sample.menu.shown);
    EXPECT_TRUE(sample.boxShown);
    EXPECT_EQ("1.0.0 sample", sample.version);
    EXPECT_GE(sample.versionPixels, kLeastGlyphPixels) << "\"1.0.0 sample\"";

    // A wider first line in the bundle's version file covers more of the field.
    std::ofstream(home_.file("bundle/data/version"), std::ios::trunc) << kWideVersion << "\nsecond line\n";
    const Shown wide = Run(kDevelopmentOn);
    EXPECT_TRUE(wide.boxShown);
    EXPECT_EQ(kWideVersion, wide.version);
    EXPECT_GT(wide.versionPixels, sample.versionPixels * 2);
}

} // namespace
