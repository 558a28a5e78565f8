// The shipped game draws its Flash interface: the loading screen's splash and download bar while it
// loads, then the HUD's top bar over the island, each in the colour its readable source gives it.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The download panel of menu_root.txt ("place 4 17 312 580 name=dlc") and its bar ("morph 46 5"), which
// grows over the 400 pixels of its track ("rect 2 4") from frame 0 to frame 100 (movie pixels).
constexpr int kPanelLeft = 312;
constexpr int kBarMiddleY = 580 + 34 + 12;
constexpr int kBarTrackWidth = 400;
constexpr int kBarShape = 4;
constexpr programtest::Colour kBarColour = {0x60, 0xD0, 0x40};
constexpr int kBarEdgeSlack = 3; // screen pixels the bar's antialiased end may differ by

// The percentage the run's exit line reports for an unfinished loading, or -1.
int loadedPercent(const std::string& log) {
    const std::string mark = "was not done (";
    const size_t at = log.find(mark);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + mark.size());
}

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
    const testsupport::PngPixels screen = Run(programtest::kFrames, &run);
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
    EXPECT_EQ(run.log.find("was not done"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("HUD: no clip"), std::string::npos)
        << "the sample HUD holds every clip the game addresses";
    EXPECT_FALSE(near(colourAt(screen, int(kPanelLeft * scale) + 2, int(kBarMiddleY * scale)),
                      sourceColour("menu_root.txt", kBarShape)))
        << "no download bar is left";
}

// A second of frames at 60 Hz loads a new game, up to its tutorial; a second of frames on the save of
// a player past the tutorial shows the island under the bar.
TEST_F(HudScreenTest, ASecondLoadsANewGameAndASecondShowsTheSavedIsland) {
    constexpr char kSecondOfFrames[] = "60";
    const programtest::GameRun first = RunGame({}, kSecondOfFrames);
    EXPECT_EQ(first.status, 0) << first.log;
    EXPECT_EQ(first.log.find("was not done"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find(programtest::kTutorialStarted), std::string::npos) << first.log;
    std::string log;
    ASSERT_TRUE(SkipTutorial(&log)) << log;
    programtest::GameRun second;
    const testsupport::PngPixels screen = Run(kSecondOfFrames, &second);
    EXPECT_EQ(second.status, 0) << second.log;
    EXPECT_NE(second.output.find("Game mode started"), std::string::npos) << second.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    const Colour middle = colourAt(screen, kHeldWidth / 2, kHeldHeight / 2);
    EXPECT_FALSE(near(middle, sourceColour("menu_root.txt", 1))) << "the splash is gone";
    EXPECT_FALSE(near(middle, programtest::kClearColour)) << "the island, not the sky";
    EXPECT_TRUE(near(colourAt(screen, int(kBarSampleX * movieScale()), int(kBarHeight * movieScale() / 2)),
                     sourceColour("hud.txt", 1)))
        << "the top bar";
}

TEST_F(HudScreenTest, WhileLoadingTheSplashFillsTheScreen) {
    programtest::GameRun run;
    const testsupport::PngPixels screen = Run("20", &run);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(near(colourAt(screen, kHeldWidth / 2, kHeldHeight / 2), sourceColour("menu_root.txt", 1)));
}

TEST_F(HudScreenTest, WhileLoadingTheDownloadBarShowsTheCompletedSteps) {
    programtest::GameRun run;
    const testsupport::PngPixels screen = Run("25", &run);
    EXPECT_EQ(run.status, 0) << run.log;
    const int percent = loadedPercent(run.log);
    ASSERT_GT(percent, 0) << run.log;
    ASSERT_LT(percent, 100) << "the run must end halfway through loading";
    const float scale = movieScale();
    const int y = int(kBarMiddleY * scale);
    const int left = int(kPanelLeft * scale);
    int filled = 0;
    for (int x = left; x < int((kPanelLeft + kBarTrackWidth) * scale); ++x)
        if (near(colourAt(screen, x, y), kBarColour)) ++filled;
    EXPECT_NEAR(filled, kBarTrackWidth * percent / 100 * scale, kBarEdgeSlack) << percent << " %";
    EXPECT_TRUE(near(colourAt(screen, int((kPanelLeft + kBarTrackWidth) * scale) - 2, y),
                     sourceColour("menu_root.txt", kBarShape)))
        << "the track's unfilled end";
}

} // namespace
