// A new player's first screen of the tutorial: while the sample tutorial's first step waits, the bottom
// dialog of the menu movie's prompt layer shows the step's text; the same run goes on to end the
// tutorial and save the island.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kFirstStepStarted[] = "Tutorial step started: TUTO_WELCOME";
constexpr char kFirstStepDone[] = "Tutorial step done: TUTO_WELCOME";
constexpr char kTutorialFinished[] = "Tutorial finished";
constexpr int kFewestFrames = 1;
constexpr int kMostFrames = 120;
// The bottom dialog in menu_root.txt: placed at (112, 480), its background 800 by 180 (rectangle 31 at
// frame 0, the plain look), its text field from (150, 24) to (780, 160) with dark text.
constexpr int kTutorialFirstDialogScreenDialogX = 112, kTutorialFirstDialogScreenDialogY = 480;
constexpr MovieRect kTextField = {
    kTutorialFirstDialogScreenDialogX + 150, kTutorialFirstDialogScreenDialogY + 24,
    kTutorialFirstDialogScreenDialogX + 780, kTutorialFirstDialogScreenDialogY + 160};
constexpr int kPlainBackground = 31;
constexpr int kClosableBackground = 32;
constexpr Colour kTextColour = {0x20, 0x30, 0x40};
// "Welcome to your island!" at 28 pixels covers far more than this; an empty field none.
constexpr int kLeastGlyphPixels = 200;

class TutorialFirstDialogScreenTest : public GameRunTest {
protected:
    GameRun FreshRun(int frames, const std::vector<std::string>& options = {}) {
        fs::remove_all(home_.file("Documents"));
        fs::remove_all(home_.file("Library"));
        return RunGame({}, std::to_string(frames).c_str(), options);
    }
    static bool Has(const GameRun& run, const char* line) { return run.log.find(line) != std::string::npos; }
};

TEST_F(TutorialFirstDialogScreenTest, TheUsualFreshRunPicturesTheFirstDialogWithItsTextAndEndsTheTutorial) {
    // The fewest frames after which the first step has opened its dialog, from runs that end there.
    int low = kFewestFrames;
    int high = kMostFrames;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Has(FreshRun(middle), kFirstStepStarted))
            high = middle;
        else
            low = middle + 1;
    }
    const GameRun shortRun = FreshRun(low);
    ASSERT_TRUE(Has(shortRun, kFirstStepStarted)) << shortRun.log;
    ASSERT_FALSE(Has(shortRun, kFirstStepDone)) << "the step still waits at that frame\n" << shortRun.log;

    // The usual run of a fresh save, pictured at that frame and running on.
    const std::string path = home_.file("screen.png");
    const GameRun run =
        FreshRun(kMostFrames, {"--screenshot", path, "--screenshot-frame", std::to_string(low)});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_TRUE(Has(run, kTutorialFinished)) << run.log;
    EXPECT_TRUE(fs::is_regular_file(Documents(programtest::kSaveFile))) << run.log;

    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
    const float scale = movieScale();
    const Colour background = sourceColour("menu_root.txt", kPlainBackground);
    // Right of the text field, inside the background.
    const Colour corner = colourAt(screen, int((kTutorialFirstDialogScreenDialogX + 790) * scale),
                                   int((kTutorialFirstDialogScreenDialogY + 170) * scale));
    EXPECT_TRUE(near(corner, background)) << corner[0] << " " << corner[1] << " " << corner[2];
    EXPECT_FALSE(near(corner, sourceColour("menu_root.txt", kClosableBackground))) << "frame 0, not 1";
    EXPECT_GE(textPixels(screen, kTextField, kTextColour, background), kLeastGlyphPixels) << "the text";
    EXPECT_FALSE(near(colourAt(screen, int((kTutorialFirstDialogScreenDialogX + 400) * scale),
                               int((kTutorialFirstDialogScreenDialogY - 40) * scale)),
                      background))
        << "the dialog ends where it should";
}

} // namespace
