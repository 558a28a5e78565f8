// A new player's first screen of the tutorial: while the sample tutorial's first step waits, the bottom
// dialog of the menu movie's prompt layer shows the step's text in its closeable look; a tap closes it
// and the next step opens the top dialog, and nothing is saved yet.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kFirstStepDone[] = "Tutorial step done: TUTO_WELCOME";
constexpr char kWelcomeDialog[] = "menus_Prompt.DialogTuto";
constexpr char kTopDialog[] = "menus_Prompt.DialogTutoTop";
// The dialogs in menu_root.txt: their background 800 by 180 (rectangle 31 at frame 0, the plain look;
// 32 at frame 1, the closeable one), the text field from (150, 24) to (780, 160) with dark text.
constexpr int kPlainBackground = 31;
constexpr int kClosableBackground = 32;
constexpr Colour kTextColour = {0x20, 0x30, 0x40};
// "Welcome to your island!" at 28 pixels covers far more than this; an empty field none.
constexpr int kLeastGlyphPixels = 200;

class TutorialFirstDialogScreenTest : public GameRunTest {};

TEST_F(TutorialFirstDialogScreenTest, TheFirstDialogShowsItsTextUntilATapClosesItForTheNextStep) {
    GameSession run;
    ASSERT_TRUE(StartSession(run));
    ASSERT_TRUE(run.Await(kTutorialStarted, 120)) << run.output();
    const ClipBounds dialog = run.Bounds("menus", kWelcomeDialog);
    ASSERT_TRUE(dialog.found && dialog.shown) << run.output();
    const std::string path = home_.file("screen.png");
    ASSERT_TRUE(run.Command("screenshot " + path));
    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen));

    // The clip's bounds are pixels of the picture; the movie's own pixels scale by the stage.
    const float scale = movieScale();
    const Colour closable = sourceColour("menu_root.txt", kClosableBackground);
    // Right of the text field, inside the background.
    const Colour corner = colourAt(screen, dialog.left + int(790 * scale), dialog.top + int(170 * scale));
    EXPECT_TRUE(near(corner, closable)) << corner[0] << " " << corner[1] << " " << corner[2];
    EXPECT_FALSE(near(corner, sourceColour("menu_root.txt", kPlainBackground))) << "frame 1, not 0";
    const MovieRect field = {int(dialog.left / scale) + 150, int(dialog.top / scale) + 24,
                             int(dialog.left / scale) + 780, int(dialog.top / scale) + 160};
    EXPECT_GE(textPixels(screen, field, kTextColour, closable), kLeastGlyphPixels) << "the text";
    EXPECT_FALSE(
        near(colourAt(screen, dialog.left + int(400 * scale), dialog.top - int(40 * scale)), closable))
        << "the dialog ends where it should";

    run.Step();
    ASSERT_TRUE(run.Tap(dialog.centreX(), dialog.centreY()));
    ASSERT_TRUE(run.Await(kFirstStepDone)) << run.output();
    ASSERT_TRUE(run.Await(kTutorialSecondStep)) << run.output();
    // The step's line comes as the step starts; its dialogs change on the frames after.
    EXPECT_FALSE(run.AwaitHidden("menus", kWelcomeDialog).shown);
    EXPECT_TRUE(run.AwaitShown("menus", kTopDialog).shown);
    run.Kill();
    EXPECT_FALSE(fs::exists(Documents(programtest::kSaveFile))) << run.output();
}

// The guide's portrait of the sample (tools/sampledata/menus/icons.tsv: "portrait_guide", a disc of
// this colour), which the first step sets for both dialogs; the portrait box's own brown (rectangle 33).
constexpr Colour kGuideColour = {236, 188, 140};
constexpr int kPortraitBox = 33;

TEST_F(TutorialFirstDialogScreenTest, BothDialogsShowTheGuidesPortraitInTheirBox) {
    GameSession run;
    ASSERT_TRUE(StartSession(run));
    ASSERT_TRUE(run.Await(kTutorialStarted, 120)) << run.output();
    for (const std::string dialog : {kWelcomeDialog, kTopDialog}) {
        SCOPED_TRACE(dialog);
        const ClipBounds box = run.AwaitShown("menus", dialog + ".tuto_bg.icon");
        ASSERT_TRUE(box.shown) << run.output();
        testsupport::PngPixels screen;
        ASSERT_TRUE(Screenshot(run, screen));
        // The disc fills the box's middle; the box shows at its corner.
        const Colour middle = colourAt(screen, box.centreX(), box.centreY());
        EXPECT_TRUE(near(middle, kGuideColour)) << middle[0] << " " << middle[1] << " " << middle[2];
        const Colour corner = colourAt(screen, box.left + 2, box.top + 2);
        EXPECT_TRUE(near(corner, sourceColour("menu_root.txt", kPortraitBox)))
            << corner[0] << " " << corner[1] << " " << corner[2];
        if (dialog == kWelcomeDialog) {
            run.Step();
            ASSERT_TRUE(run.TapClip("menus", kWelcomeDialog));
            ASSERT_TRUE(run.Await(kTutorialSecondStep)) << run.output();
        }
    }
    run.Kill();
}

} // namespace
