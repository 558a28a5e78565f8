// A new player's tutorial in a window: the first step's dialog waits for its button, and a click on the
// button where the window shows it ends the step, closes its dialog and shows the next step's dialog
// with its text.
#include "ScriptedGameWindow.h"

#include "engine/ui/MenuManager.h"
#include "game/tutorial/TutorialSequence.h"
#include "platform/app/ApplicationMain.h"
#include "plume/fx/FlashFX.h"
#include "program/MovieScreen.h"
#include "sampledata/DataBin.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using programtest::Colour;
using programtest::colourAt;
using programtest::near;
using programtest::sourceColour;
using windowtest::ScriptedGame;

constexpr char kClick[] = "DialogTutoClicked";
constexpr char kBottomDialog[] = "menus_Prompt.DialogTuto";
constexpr char kTopDialog[] = "menus_Prompt.DialogTutoTop";
constexpr char kBackground[] = ".tuto_bg";
constexpr char kField[] = ".tuto_bg.tutoDialogText";
constexpr char kButton[] = ".btn_ok";
// Frames for the window system to deliver the click and the game to draw after it; the most frames
// the game may take to load, to start the next step after the click and to redraw the dialogs.
constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
constexpr int kMostAdvanceFrames = 60;
constexpr int kMostRedrawFrames = 600;
// The dialogs' background in menu_root.txt: rectangle 31 in the plain look, 32 in the closeable one;
// their text field's colour ("edittext 34").
constexpr int kPlainBackground = 31;
constexpr int kClosableBackground = 32;
constexpr Colour kTextColour = {0x20, 0x30, 0x40};
// Either step's text at 28 pixels, drawn at the window's smaller scale, covers more than twice this;
// an empty field none.
constexpr int kLeastGlyphPixels = 30;

// The first two steps of the sample tutorial and the English texts of their dialogs.
struct TutorialStart {
    std::string firstStep, secondStep, firstText, secondText;
};

// The text of the key in the sample's English text table ("SECTION<tab>KEY<tab>TEXT" lines).
std::string englishText(const std::string& key) {
    std::ifstream in(std::string(SAMPLE_DATA_SOURCES) + "/texts/EN.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t keyAt = line.find('\t');
        const size_t textAt = keyAt == std::string::npos ? keyAt : line.find('\t', keyAt + 1);
        if (textAt != std::string::npos && line.compare(keyAt + 1, textAt - keyAt - 1, key) == 0)
            return line.substr(textAt + 1);
    }
    ADD_FAILURE() << "no English text " << key;
    return "";
}

// The sample game database with a tutorial whose every step waits for the dialog's click.
void WriteTutorialWaitingForClicks(const std::string& bundle, TutorialStart& start) {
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
    start = {goals.steps[0].name, goals.steps[1].name, englishText(goals.steps[0].textKey),
             englishText(goals.steps[1].textKey)};
    for (sampledata::TutorialStepSource& step : goals.steps)
        step.requirement = sampledata::NamedParameters{kClick, "", "", ""};
    ASSERT_TRUE(sampledata::WriteDataBinFile(bundle + "/data.bin", sources.packs, error, sources.items,
                                             sources.campaign, goals, sources.shop, sources.tables))
        << error;
}

std::string currentStep() {
    GameServices* game = GameServices::Get();
    if (!game || !game->GetTutorial().IsRunning()) return "";
    const TutorialStep* step = game->GetTutorial().GetCurrentStep();
    return step ? step->GetName() : "";
}

// What the window shows of one dialog: whether its background is up, and its text field's pixels that
// are closer to the text's colour than to the background's.
struct DialogShown {
    bool background = false;
    int glyphPixels = 0;
};

DialogShown dialogShown(const testsupport::PngPixels& picture, const ScriptedGame& game,
                        const std::string& dialog) {
    DialogShown shown;
    const windowtest::ClipInWindow background = windowtest::clipInWindow(game, "menus", dialog + kBackground);
    const windowtest::ClipInWindow field = windowtest::clipInWindow(game, "menus", dialog + kField);
    if (!background.found || !field.found) return shown;
    // Right of the text field and of the button below its end, inside the background.
    const Colour corner =
        colourAt(picture, (field.right + background.right) / 2, (field.bottom + background.bottom) / 2);
    const Colour plain = sourceColour("menu_root.txt", kPlainBackground);
    const Colour closable = sourceColour("menu_root.txt", kClosableBackground);
    shown.background = near(corner, plain) || near(corner, closable);
    shown.glyphPixels = programtest::textPixelsAt(picture, field.left, field.top, field.right, field.bottom,
                                                  kTextColour, near(corner, plain) ? plain : closable);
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
        screen.bottom = dialogShown(picture, game, kBottomDialog);
        screen.top = dialogShown(picture, game, kTopDialog);
    }
    MenuManager* menus = game.GetMenuManager();
    if (menus && menus->GetMovie()) {
        screen.bottomText =
            menus->GetMovie()->find((std::string(kBottomDialog) + kField).c_str()).getText().c_str();
        screen.topText =
            menus->GetMovie()->find((std::string(kTopDialog) + kField).c_str()).getText().c_str();
    }
    return screen;
}

using TutorialDialogWindowTest = windowtest::ScriptedGameWindowTest;

TEST_F(TutorialDialogWindowTest, AClickOnTheFirstDialogsButtonClosesItAndShowsTheNextStepsDialogWithItsText) {
    TutorialStart start;
    ASSERT_NO_FATAL_FAILURE(WriteTutorialWaitingForClicks(environment_.bundlePath(), start));
    Screen before, after;
    int shownAt = 0, clickedAt = 0, advancedAt = 0;
    bool finished = false, clickedButton = false;
    const int status = Run([&](ScriptedGame& game, int frame) {
        const std::string step = currentStep();
        if (!shownAt) {
            if (step == start.firstStep) shownAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        if (frame == shownAt + kSettleFrames) {
            before = screenOf(game);
            clickedButton = windowtest::clickClip(game, "menus", std::string(kBottomDialog) + kButton);
            clickedAt = frame;
            return;
        }
        if (!clickedAt) return;
        if (!advancedAt && step == start.secondStep) advancedAt = frame;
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

    EXPECT_EQ(before.bottomText, start.firstText);
    EXPECT_TRUE(clickedButton) << "the first dialog shows its button";
    EXPECT_TRUE(before.bottom.background) << "the first step's dialog at the bottom";
    EXPECT_GE(before.bottom.glyphPixels, kLeastGlyphPixels) << "its text";
    EXPECT_FALSE(before.top.background) << "the next step's dialog waits";

    EXPECT_NE(advancedAt, 0) << "the click ended the first step";
    EXPECT_FALSE(after.bottom.background) << "the first step's dialog closed with its step";
    EXPECT_EQ(after.topText, start.secondText);
    EXPECT_TRUE(after.top.background) << "the next step's dialog at the top";
    EXPECT_GE(after.top.glyphPixels, kLeastGlyphPixels) << "its text";
}

} // namespace
