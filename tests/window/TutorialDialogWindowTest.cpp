// A new player's tutorial in a window: the first step's dialog waits for its button, and a click on the
// button where the window shows it ends the step, closes its dialog and shows the next step's dialog
// with its text.
#include "ScriptedGameWindow.h"

#include "engine/ui/MenuManager.h"
#include "game/tutorial/TutorialSequence.h"
#include "platform/app/ApplicationMain.h"
#include "plume/fx/FlashFX.h"
#include "sampledata/DataBin.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using windowtest::ScriptedGame;

constexpr char kFirstStep[] = "TUTO_WELCOME";
constexpr char kSecondStep[] = "TUTO_GOALS";
constexpr char kClick[] = "DialogTutoClicked";
constexpr char kBottomText[] = "menus_Prompt.DialogTuto.tuto_bg.tutoDialogText";
constexpr char kTopText[] = "menus_Prompt.DialogTutoTop.tuto_bg.tutoDialogText";
constexpr char kFirstText[] = "Welcome to your island!";
constexpr char kSecondText[] = "Goals show you what to do next.";
// Frames for the window system to deliver the click and the game to draw after it; the most frames
// the game may take to load, to start the next step after the click and to redraw the dialogs.
constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
constexpr int kMostAdvanceFrames = 60;
constexpr int kMostRedrawFrames = 600;
// The prompt layer's dialogs in menu_root.txt: the bottom one at (112, 480), the top one at (112, 24);
// in each the background is 800 by 180, the text field runs from (150, 24) to (780, 160) and the
// button, 110 by 44, lies at (670, 162).
constexpr int kDialogX = 112, kBottomDialogY = 480, kTopDialogY = 24;
constexpr int kFieldLeft = 150, kFieldTop = 24, kFieldRight = 780, kFieldBottom = 160;
constexpr int kButtonX = 670 + 55, kButtonY = 162 + 22;
// Right of the text field, inside the background.
constexpr int kCornerX = 790, kCornerY = 170;
const std::vector<int> kPlainBackground = {0xF4, 0xE4, 0xBC};
const std::vector<int> kTextColour = {0x20, 0x30, 0x40};
constexpr int kColourTolerance = 8;
// Either step's text at 28 pixels, drawn at the window's smaller scale, covers more than twice this;
// an empty field none.
constexpr int kLeastGlyphPixels = 30;

// The sample game database with a tutorial whose every step waits for the dialog's click.
void WriteTutorialWaitingForClicks(const std::string& bundle) {
    const std::string source = SAMPLE_DATA_SOURCES;
    sampledata::DataBinSources sources;
    std::string error;
    ASSERT_TRUE(sampledata::ReadDataBinSources({source + "/packs.tsv", source + "/items.tsv",
                                                source + "/campaign.tsv", source + "/goals.tsv",
                                                source + "/shop.tsv", source + "/tables.tsv"},
                                               sources, error))
        << error;
    sampledata::GoalsSource& goals = sources.goals;
    ASSERT_GE(goals.steps.size(), 2u);
    EXPECT_EQ(goals.steps[0].name, kFirstStep);
    EXPECT_EQ(goals.steps[1].name, kSecondStep);
    for (sampledata::TutorialStepSource& step : goals.steps)
        step.requirement = sampledata::NamedParameters{kClick, "", "", ""};
    ASSERT_TRUE(sampledata::WriteDataBinFile(bundle + "/data.bin", sources.packs, error, sources.items,
                                             sources.campaign, goals, sources.shop, sources.tables))
        << error;
}

std::string currentStep() {
    if (!TutorialSequence::IsRunning()) return "";
    const TutorialStep* step = TutorialSequence::GetInstance().GetCurrentStep();
    return step ? step->GetName() : "";
}

bool near(const std::vector<int>& colour, const std::vector<int>& expected) {
    if (colour.size() != expected.size()) return false;
    for (size_t i = 0; i < colour.size(); ++i)
        if (std::abs(colour[i] - expected[i]) > kColourTolerance) return false;
    return true;
}

// What the window shows of one dialog: whether its background is up, and its text field's pixels that
// are closer to the text's colour than to the background's.
struct DialogShown {
    bool background = false;
    int glyphPixels = 0;
};

DialogShown dialogShown(const testsupport::PngPixels& picture, int dialogY) {
    DialogShown shown;
    const windowtest::WindowPoint corner =
        windowtest::movieWindowPoint(kDialogX + kCornerX, dialogY + kCornerY);
    shown.background = near(picture.rgbAt(corner.x, corner.y), kPlainBackground);
    const windowtest::WindowPoint from =
        windowtest::movieWindowPoint(kDialogX + kFieldLeft, dialogY + kFieldTop);
    const windowtest::WindowPoint to =
        windowtest::movieWindowPoint(kDialogX + kFieldRight, dialogY + kFieldBottom);
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) {
            const std::vector<int> pixel = picture.rgbAt(x, y);
            int toText = 0, toBackground = 0;
            for (size_t c = 0; c < pixel.size(); ++c) {
                toText += std::abs(pixel[c] - kTextColour[c]);
                toBackground += std::abs(pixel[c] - kPlainBackground[c]);
            }
            if (toText < toBackground) ++shown.glyphPixels;
        }
    return shown;
}

// Both dialogs as the window shows them, and the texts their fields hold.
struct Screen {
    bool read = false;
    DialogShown bottom, top;
    std::string bottomText, topText;
};

Screen screenOf(ScriptedGame& game) {
    Screen screen;
    testsupport::PngPixels picture;
    screen.read = windowtest::shownPicture(windowtest::mainWindowId(), picture);
    if (screen.read) {
        screen.bottom = dialogShown(picture, kBottomDialogY);
        screen.top = dialogShown(picture, kTopDialogY);
    }
    MenuManager* menus = game.GetMenuManager();
    if (menus && menus->GetMovie()) {
        screen.bottomText = menus->GetMovie()->find(kBottomText).getText().c_str();
        screen.topText = menus->GetMovie()->find(kTopText).getText().c_str();
    }
    return screen;
}

using TutorialDialogWindowTest = windowtest::ScriptedGameWindowTest;

TEST_F(TutorialDialogWindowTest, AClickOnTheFirstDialogsButtonClosesItAndShowsTheNextStepsDialogWithItsText) {
    ASSERT_NO_FATAL_FAILURE(WriteTutorialWaitingForClicks(environment_.bundlePath()));
    Screen before, after;
    int shownAt = 0, clickedAt = 0, advancedAt = 0;
    bool finished = false;
    const int status = Run([&](ScriptedGame& game, int frame) {
        const std::string step = currentStep();
        if (!shownAt) {
            if (step == kFirstStep) shownAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        if (frame == shownAt + kSettleFrames) {
            before = screenOf(game);
            windowtest::clickMovie(kDialogX + kButtonX, kBottomDialogY + kButtonY);
            clickedAt = frame;
            return;
        }
        if (!clickedAt) return;
        if (!advancedAt && step == kSecondStep) advancedAt = frame;
        if (!advancedAt && frame < clickedAt + kMostAdvanceFrames) return;
        // The dialogs change on the movie's frames, which follow the clock rather than the game's.
        after = screenOf(game);
        const bool redrawn = after.top.background && !after.bottom.background;
        if (redrawn || frame >= clickedAt + kMostAdvanceFrames + kMostRedrawFrames) {
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0) << "the first step came up";
    ASSERT_TRUE(finished);
    ASSERT_TRUE(before.read && after.read) << "the window's picture";

    EXPECT_EQ(before.bottomText, kFirstText);
    EXPECT_TRUE(before.bottom.background) << "the first step's dialog at the bottom";
    EXPECT_GE(before.bottom.glyphPixels, kLeastGlyphPixels) << "its text";
    EXPECT_FALSE(before.top.background) << "the next step's dialog waits";

    EXPECT_NE(advancedAt, 0) << "the click ended the first step";
    EXPECT_FALSE(after.bottom.background) << "the first step's dialog closed with its step";
    EXPECT_EQ(after.topText, kSecondText);
    EXPECT_TRUE(after.top.background) << "the next step's dialog at the top";
    EXPECT_GE(after.top.glyphPixels, kLeastGlyphPixels) << "its text";
}

} // namespace
