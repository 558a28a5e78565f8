// The shipped game in a window: the window shows the HUD's top bar over the island; a click on the
// HUD's options button opens the options menu, a click on its close button closes it; the goal button
// opens and closes the goal panel; a prompt's "Yes" answers it; on the phone's shape and the pad's, a
// click on each HUD button that opens a screen offline opens it, and its close brings the island back.
#include "ScriptedGameWindow.h"
#include "WindowTestSupport.h"

#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/modes/GameMode.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/goals/GoalPanel.h"
#include "platform/app/ApplicationMain.h"
#include "platform/apple/GameDelegate.h"
#include "plume/fx/FlashFX.h"
#include "program/MovieScreen.h"
#include "program/ScreenShapes.h"
#include "support/ScriptCommandCatcher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
constexpr char kOptions[] = "menu_options";
constexpr char kPrompt[] = "menu_prompt";
constexpr char kShop[] = "shop_all";
// The clips a player clicks, where the movies place them: the bottom bar's options, goal and shop
// buttons, the options panel's close button, the prompt's first button and the shop's quit button.
constexpr char kOptionsButton[] = "bottomBar.btn_options";
constexpr char kGoalButton[] = "bottomBar.goal.btn_goal";
constexpr char kShopButton[] = "bottomBar.btn_shop";
constexpr char kCloseButton[] = "menu_options.btn_close";
constexpr char kYesButton[] = "menu_prompt.btn_yes";
constexpr char kShopQuit[] = "shop_all.btn_quit";
constexpr char kSkipTutorialButton[] = "debug_menu.btn_skipTutorial";
// The developer's setting, under which the HUD shows the developer menu.
constexpr char kDevelopmentSetting[] = "FABLEMOOR_DEVELOPMENT";
// The top bar's soft balance and the crystals' button, between which the bar's strip shows; the shop's
// first card and its picture's background, left of which the card's face shows.
constexpr char kSoftBalance[] = "containerCare.TopBar.tf_soft";
constexpr char kCrystalsButton[] = "containerCare.TopBar.btn_crystals";
constexpr char kFirstCard[] = "shop_all.card0";
constexpr char kFirstCardPicture[] = "shop_all.card0.bg";
// The shapes' ids in the sample sources (tools/sampledata/menus): the top bar's strip and an entry's
// face in hud.txt, a card's face in ShopMenu.txt.
constexpr int kTopBarShape = 1;
constexpr int kEntryFaceShape = 100;
constexpr int kCardFaceShape = 6;
// An eighth of a button down from its top: its face, above its label.
constexpr int kFaceDepth = 8;
class MenuGame : public Game {
public:
    using Game::goals;
    void update() override {
        Game::update();
        if (script) script(*this, ++frames);
    }
    std::function<void(MenuGame&, int)> script;
    int frames = 0;
};

std::function<void(MenuGame&, int)> gScript;
twf::App* makeMenuGame(int, char**) {
    MenuGame*& game = windowtest::GameWindowTest<MenuGame>::made();
    game = new MenuGame();
    game->script = gScript;
    return game;
}

using programtest::Colour;
using programtest::colourAt;
using programtest::near;
using programtest::sourceColour;
using windowtest::clickClip;
using windowtest::clipInWindow;

std::string print(const Colour& colour) {
    return std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " + std::to_string(colour[2]);
}

// The island is loaded and takes touches.
bool takesTouches(MenuGame& game) {
    const GameMode* mode = game.GetGameMode();
    const GestureManager* gestures = game.GetGestureManager();
    return mode && mode->IsLoaded() && gestures && gestures->IsInputEnabled();
}

// A new player's island past the tutorial, which the developer menu's skip button ends: the welcome
// dialog takes the first click wherever it lands, the button the next.
bool pastTheTutorial(MenuGame& game) {
    if (!takesTouches(game)) return false;
    if (!game.GetTutorial().IsRunning()) return true;
    if (game.frames % kSettleFrames == 0) clickClip(game, "hud", kSkipTutorialButton);
    return false;
}

// A goal of the test's own, active, so that the panel has a slot to open on: the window's game has
// no goal running.
bool withAGoal(MenuGame& game) {
    static constexpr char kGoal[] = "GOAL_WINDOW";
    if (!takesTouches(game)) return false;
    GoalManager& goals = game.goals;
    if (!goals.FindGoal(kGoal)) goals.AddGoal(std::make_unique<Goal>(kGoal, kGoal, 1, "", "", 0, 0, &goals));
    Goal* goal = goals.FindGoal(kGoal);
    if (goal && goals.CountActiveGoals() == 0) goal->Activate(goals);
    return goals.CountActiveGoals() > 0;
}

// The developer's setting for the life of a test.
struct DevelopmentSetting {
    DevelopmentSetting() { setenv(kDevelopmentSetting, "1", 1); }
    ~DevelopmentSetting() { unsetenv(kDevelopmentSetting); }
};

class MenuWindowTest : public windowtest::GameWindowTest<MenuGame> {
protected:
    // The shipped game in the window with gScript, until the script ends it; the process status. The
    // script gets the number of frames since `ready` first held, from 1; the run fails when that
    // takes too long.
    int Run(bool (*ready)(MenuGame&), std::function<void(MenuGame&, int)> script) {
        int readyAt = 0;
        gScript = [&](MenuGame& game, int frame) {
            if (!readyAt) {
                if (ready(game)) readyAt = frame;
                if (frame > kMostLoadingFrames) platform::endApplication(1);
                return;
            }
            script(game, frame - readyAt);
        };
        std::vector<std::string> arguments = {"game"};
        const std::vector<std::string> words = LaunchWords();
        arguments.insert(arguments.end(), words.begin(), words.end());
        delegate_ = std::make_unique<GameDelegate>(&makeMenuGame, arguments);
        ::testing::internal::CaptureStdout();
        const int status = platform::applicationMain(*delegate_);
        ::testing::internal::GetCapturedStdout();
        gScript = nullptr;
        return status;
    }
};

TEST_F(MenuWindowTest, TheOptionsButtonOpensThePanelAndItsCloseButtonClosesIt) {
    bool openedShown = false, closedShown = true, finished = false, pictureRead = false;
    bool clickedOptions = false, clickedClose = false;
    Colour topBar{}, optionsButton{};
    const int status = Run(takesTouches, [&](MenuGame& game, int step) {
        MenuManager* menus = game.GetMenuManager();
        if (step == kSettleFrames) {
            testsupport::PngPixels shown;
            pictureRead = windowtest::shownPicture(windowtest::mainWindowId(), shown);
            const windowtest::ClipInWindow balance = clipInWindow(game, "hud", kSoftBalance);
            const windowtest::ClipInWindow crystals = clipInWindow(game, "hud", kCrystalsButton);
            const windowtest::ClipInWindow options = clipInWindow(game, "hud", kOptionsButton);
            if (pictureRead && balance.found && crystals.found && options.found) {
                topBar = colourAt(shown, (balance.right + crystals.left) / 2, balance.centreY());
                optionsButton = colourAt(shown, options.centreX(),
                                         options.top + (options.bottom - options.top) / kFaceDepth);
            }
            clickedOptions = clickClip(game, "hud", kOptionsButton);
        }
        if (step == 2 * kSettleFrames) {
            openedShown = menus && menus->IsMenuVisible(kOptions);
            clickedClose = clickClip(game, "menus", kCloseButton);
        }
        if (step == 3 * kSettleFrames) {
            closedShown = menus && menus->IsMenuVisible(kOptions);
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(pictureRead);
    EXPECT_TRUE(near(topBar, sourceColour("hud.txt", kTopBarShape))) << print(topBar);
    EXPECT_TRUE(near(optionsButton, sourceColour("hud.txt", kEntryFaceShape))) << print(optionsButton);
    EXPECT_TRUE(clickedOptions) << "the bottom bar shows the options button";
    EXPECT_TRUE(openedShown) << "the options button pushed the panel";
    EXPECT_TRUE(clickedClose) << "the panel shows its close button";
    EXPECT_FALSE(closedShown) << "its close button popped it";
}

TEST_F(MenuWindowTest, AClickOnTheGoalButtonOpensThePanelAndAnotherClosesIt) {
    bool openedAfterOne = false, openAfterTwo = true, finished = false, clickedFirst = false,
         clickedSecond = false;
    const int status = Run(withAGoal, [&](MenuGame& game, int step) {
        if (step == kSettleFrames) clickedFirst = clickClip(game, "hud", kGoalButton);
        if (step == 2 * kSettleFrames) {
            openedAfterOne = IsGoalPanelOpen();
            clickedSecond = clickClip(game, "hud", kGoalButton);
        }
        if (step == 3 * kSettleFrames) {
            openAfterTwo = IsGoalPanelOpen();
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(clickedFirst && clickedSecond) << "the bottom bar shows the goal button";
    EXPECT_TRUE(openedAfterOne);
    EXPECT_FALSE(openAfterTwo);
}

TEST_F(MenuWindowTest, APromptsYesButtonPostsYesAndClosesIt) {
    testsupport::ScriptCommandCatcher catcher;
    bool shown = false, shownAfter = true, finished = false, clicked = false;
    const int status = Run(takesTouches, [&](MenuGame& game, int step) {
        MenuManager* menus = game.GetMenuManager();
        if (step == 1) {
            catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game.getEventManager());
            game.getEventManager().addEventReceiver(&catcher, 1, {});
            ShowGenericPrompt("windowPrompt", "Go on?", "Yes", "No", nullptr, nullptr);
        }
        if (step == kSettleFrames) {
            shown = menus && menus->IsMenuVisible(kPrompt);
            clicked = clickClip(game, "menus", kYesButton);
        }
        if (step == 2 * kSettleFrames) {
            shownAfter = menus && menus->IsMenuVisible(kPrompt);
            game.getEventManager().removeEventReceiver(&catcher);
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(shown) << "the prompt came up";
    EXPECT_TRUE(clicked) << "the prompt shows its yes button";
    EXPECT_NE(std::find(catcher.seen.begin(), catcher.seen.end(), "GenericPrompt/Yes"), catcher.seen.end());
    EXPECT_FALSE(shownAfter) << "the answer closed it";
}

TEST_F(MenuWindowTest, AClickOnTheShopButtonShowsTheShopWithItsFirstCardAndItsCloseButtonClosesIt) {
    bool shown = false, closed = false, reopened = false, finished = false, pictureRead = false;
    bool clickedShop = false, clickedQuit = false, clickedAgain = false;
    Colour card{};
    std::string name;
    // The shop sells the sample catalogue: the build's game database, beside its shader pack. Its
    // tutorial leads a new player to the shop and blocks the other buttons; the player skips it.
    std::filesystem::copy_file(std::filesystem::path(SAMPLE_SHADER_PACK).parent_path() / "data.bin",
                               environment_.bundlePath() + "/data.bin",
                               std::filesystem::copy_options::overwrite_existing);
    const DevelopmentSetting development;
    const int status = Run(pastTheTutorial, [&](MenuGame& game, int step) {
        if (step == kSettleFrames) clickedShop = clickClip(game, "hud", kShopButton);
        if (step == 3 * kSettleFrames) {
            MenuManager* menus = game.GetMenuManager();
            shown = menus && menus->IsMenuVisible(kShop);
            if (menus && menus->GetMovie())
                name = menus->GetMovie()->find("shop_all.card0.label").getText().c_str();
            testsupport::PngPixels picture;
            pictureRead = windowtest::shownPicture(windowtest::mainWindowId(), picture);
            const windowtest::ClipInWindow face = clipInWindow(game, "menus", kFirstCard);
            const windowtest::ClipInWindow background = clipInWindow(game, "menus", kFirstCardPicture);
            if (pictureRead && face.found && background.found)
                card = colourAt(picture, (face.left + background.left) / 2, background.centreY());
            clickedQuit = clickClip(game, "menus", kShopQuit);
        }
        if (step == 4 * kSettleFrames) {
            MenuManager* menus = game.GetMenuManager();
            closed = menus && !menus->IsMenuVisible(kShop);
            clickedAgain = clickClip(game, "hud", kShopButton);
        }
        if (step == 5 * kSettleFrames) {
            MenuManager* menus = game.GetMenuManager();
            reopened = menus && menus->IsMenuVisible(kShop);
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(pictureRead);
    EXPECT_TRUE(clickedShop && clickedAgain) << "the bottom bar shows the shop button";
    EXPECT_TRUE(shown) << "the shop movie loaded and pushed its clip";
    EXPECT_EQ(name, "Drake") << "the first category's first item";
    EXPECT_TRUE(near(card, sourceColour("ShopMenu.txt", kCardFaceShape))) << print(card);
    EXPECT_TRUE(clickedQuit) << "the shop shows its quit button";
    EXPECT_TRUE(closed) << "its close button closed it";
    EXPECT_TRUE(reopened) << "the shop button opens it again";
}

// The HUD's buttons whose screens open offline: a clip each screen shows, and the button that closes it
// (the HUD button itself when it toggles).
struct HudScreen {
    const char* button;
    const char* movie;
    const char* opened;
    const char* closeMovie;
    const char* close;
};
const HudScreen kHudScreens[] = {
    {"containerCare.TopBar.btn_gold", "menus", "menu_hardCashShop.btn_close", "menus",
     "menu_hardCashShop.btn_close"},
    {"containerCare.TopBar.btn_crystals", "menus", "menu_hardCashShop.btn_close", "menus",
     "menu_hardCashShop.btn_close"},
    {"bottomBar.btn_shop", "menus", kShopQuit, "menus", kShopQuit},
    {"bottomBar.btn_bag", "menus", "menu_Bag.btn_close", "menus", "menu_Bag.btn_close"},
    {kOptionsButton, "menus", kCloseButton, "menus", kCloseButton},
    {"bottomBar.btn_edit", "hud", "bottomBar.btn_quit", "hud", "bottomBar.btn_quit"},
    {kGoalButton, "hud", "bottomBar.goal.goalOne", "hud", kGoalButton},
};
// Frames for a screen to open or close after a click (a menu movie loads meanwhile).
constexpr int kScreenFrames = 4 * kSettleFrames;

using programtest::kScreenShapes;
using programtest::ScreenShape;

class HudButtonsWindowTest : public MenuWindowTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    std::vector<std::string> LaunchWords() const override { return GetParam().options; }
};

TEST_P(HudButtonsWindowTest, AClickOnEachHudButtonOpensItsScreenAndItsCloseBringsTheIslandBack) {
    const ScreenShape& shape = GetParam();
    struct Seen {
        bool inside = false, clicked = false, opened = false, closeClicked = false, closed = false;
        double same = 0.0;
    };
    int width = 0, height = 0;
    std::vector<Seen> seen(std::size(kHudScreens));
    bool finished = false;
    testsupport::PngPixels before;
    std::filesystem::copy_file(std::filesystem::path(SAMPLE_SHADER_PACK).parent_path() / "data.bin",
                               environment_.bundlePath() + "/data.bin",
                               std::filesystem::copy_options::overwrite_existing);
    const DevelopmentSetting development;
    const auto script = [&](MenuGame& game, int step) {
        // Three stages a screen, each kScreenFrames long: click its button, click its close, compare.
        const int index = step / (3 * kScreenFrames), stage = step % (3 * kScreenFrames);
        if (index >= int(std::size(kHudScreens))) {
            finished = true;
            platform::endApplication(0);
            return;
        }
        const HudScreen& screen = kHudScreens[index];
        Seen& result = seen[index];
        if (stage == kSettleFrames) {
            const windowtest::ClipInWindow button = clipInWindow(game, "hud", screen.button);
            result.inside = windowtest::shownPicture(windowtest::mainWindowId(), before) &&
                            button.left >= 0 && button.top >= 0 && button.right <= before.width &&
                            button.bottom <= before.height;
            width = before.width;
            height = before.height;
            result.clicked = clickClip(game, "hud", screen.button);
        } else if (stage == kScreenFrames + kSettleFrames) {
            result.opened = clipInWindow(game, screen.movie, screen.opened).shown;
            result.closeClicked = clickClip(game, screen.closeMovie, screen.close);
        } else if (stage == 2 * kScreenFrames + kSettleFrames) {
            result.closed = !clipInWindow(game, screen.movie, screen.opened).shown;
            testsupport::PngPixels after;
            if (windowtest::shownPicture(windowtest::mainWindowId(), after))
                result.same = programtest::sameShare(before, after);
        }
    };
    const int status = Run(pastTheTutorial, script);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_EQ(width, shape.width);
    EXPECT_EQ(height, shape.height);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kHudScreens[i].button);
        EXPECT_TRUE(seen[i].inside) << "the button lies in the window";
        EXPECT_TRUE(seen[i].clicked) << "the button is shown";
        EXPECT_TRUE(seen[i].opened) << "the click opened " << kHudScreens[i].opened;
        EXPECT_TRUE(seen[i].closeClicked && seen[i].closed) << "the close closed it";
        EXPECT_GE(seen[i].same, programtest::kIslandBackShare) << "the island is not back";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudButtonsWindowTest, ::testing::ValuesIn(kScreenShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return info.param.name; });

} // namespace
