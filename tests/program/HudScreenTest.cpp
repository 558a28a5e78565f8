// The shipped game draws its Flash interface: the loading screen's splash while it loads, then the HUD's
// top bar over the island, each in the colour its readable source gives it.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using programtest::Colour;
using programtest::colourAt;
using programtest::GameRunTest;
using programtest::kHeldHeight;
using programtest::kHeldWidth;
using programtest::movieScale;
using programtest::near;
using programtest::sourceColour;

constexpr int kBarHeight = 64;   // the top bar's strip in hud.txt
constexpr int kBarSampleX = 320; // left of the gauge, right of the balances (movie pixels)
// The soft balance's field in hud.txt ("edittext 8"), its text white.
constexpr programtest::MovieRect kBalance = {220, 12, 310, 52};
constexpr programtest::Colour kTextColour = {255, 255, 255};
// Even a one-digit balance covers more pixels than this with its glyph.
constexpr int kLeastGlyphPixels = 20;

class HudScreenTest : public GameRunTest {
protected:
    testsupport::PngPixels Run(const char* frames, programtest::GameRun* run) {
        const std::string path = home_.file("screen.png");
        *run = RunGame({}, frames, {"--screenshot", path});
        testsupport::PngPixels screen;
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run->log;
        return screen;
    }
};

TEST_F(HudScreenTest, AfterLoadingTheTopBarIsDrawnOverTheIsland) {
    programtest::GameRun run;
    const testsupport::PngPixels screen = Run("300", &run);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.output.find("Game mode started"), std::string::npos) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    ASSERT_EQ(screen.height, kHeldHeight);
    const Colour bar = sourceColour("hud.txt", 1);
    const float scale = movieScale();
    const int x = int(kBarSampleX * scale);
    EXPECT_TRUE(near(colourAt(screen, x, int(kBarHeight * scale / 2)), bar)) << "the top bar";
    const Colour below = colourAt(screen, kHeldWidth / 2, kHeldHeight / 2);
    EXPECT_FALSE(near(below, bar)) << "the island below the bar";
    EXPECT_FALSE(near(below, programtest::kClearColour)) << "the island, not the sky";
    EXPECT_FALSE(near(colourAt(screen, x, int(kBarHeight * scale) + 8), bar))
        << "the bar ends where it should";
    EXPECT_GE(programtest::textPixels(screen, kBalance, kTextColour, bar), kLeastGlyphPixels)
        << "the balance's glyphs";
}

TEST_F(HudScreenTest, WhileLoadingTheSplashFillsTheScreen) {
    programtest::GameRun run;
    const testsupport::PngPixels screen = Run("20", &run);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(near(colourAt(screen, kHeldWidth / 2, kHeldHeight / 2), sourceColour("menu_root.txt", 1)));
}

} // namespace
