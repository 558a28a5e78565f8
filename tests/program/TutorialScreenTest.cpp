// A new player's first screen of the tutorial: the sample tutorial's first step opens the bottom
// dialog of the menu movie's prompt layer with the step's text in it.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

constexpr char kFirstStepStarted[] = "Tutorial step started: TUTO_WELCOME";
constexpr char kFirstStepDone[] = "Tutorial step done: TUTO_WELCOME";
constexpr int kFewestFrames = 1;
constexpr int kMostFrames = 200;
// The bottom dialog in menu_root.txt: placed at (112, 480), its background 800 by 180 (rectangle 31 at
// frame 0, the plain look), its text field from (150, 24) to (780, 160) with dark text.
constexpr int kDialogX = 112, kDialogY = 480;
constexpr MovieRect kTextField = {kDialogX + 150, kDialogY + 24, kDialogX + 780, kDialogY + 160};
constexpr int kPlainBackground = 31;
constexpr int kClosableBackground = 32;
constexpr Colour kTextColour = {0x20, 0x30, 0x40};
// "Welcome to your island!" at 28 pixels covers far more than this; an empty field none.
constexpr int kLeastGlyphPixels = 200;

class TutorialScreenTest : public GameRunTest {
protected:
    GameRun FreshRun(int frames, const std::string& screenshot) {
        fs::remove_all(home_.file("Documents"));
        fs::remove_all(home_.file("Library"));
        return RunGame({}, std::to_string(frames).c_str(), {"--screenshot", screenshot});
    }
    static bool Has(const GameRun& run, const char* line) { return run.log.find(line) != std::string::npos; }
};

TEST_F(TutorialScreenTest, AFreshSaveShowsTheFirstStepsDialogWithItsText) {
    const std::string path = home_.file("screen.png");
    // The fewest frames after which the first step has opened its dialog.
    int low = kFewestFrames;
    int high = kMostFrames;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Has(FreshRun(middle, path), kFirstStepStarted))
            high = middle;
        else
            low = middle + 1;
    }
    const GameRun run = FreshRun(low, path);
    ASSERT_TRUE(Has(run, kFirstStepStarted)) << run.log;
    ASSERT_FALSE(Has(run, kFirstStepDone)) << run.log;
    EXPECT_EQ(0, run.status) << run.log;

    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
    const float scale = movieScale();
    const Colour background = sourceColour("menu_root.txt", kPlainBackground);
    // Right of the text field, inside the background.
    const Colour corner = colourAt(screen, int((kDialogX + 790) * scale), int((kDialogY + 170) * scale));
    EXPECT_TRUE(near(corner, background)) << corner[0] << " " << corner[1] << " " << corner[2];
    EXPECT_FALSE(near(corner, sourceColour("menu_root.txt", kClosableBackground))) << "frame 0, not 1";
    EXPECT_GE(textPixels(screen, kTextField, kTextColour, background), kLeastGlyphPixels) << "the text";
    EXPECT_FALSE(
        near(colourAt(screen, int((kDialogX + 400) * scale), int((kDialogY - 40) * scale)), background))
        << "the dialog ends where it should";
}

} // namespace
