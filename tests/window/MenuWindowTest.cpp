// The shipped game in a window: the window shows the HUD's top bar over the island; a click on the
// HUD's options button opens the options panel of the root menu movie, a click on its close button
// closes it; the goal button opens and closes the goal panel; a prompt's "Yes" answers it.
#include "ScriptedGameWindow.h"
#include "WindowTestSupport.h"

#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/modes/GameMode.h"
#include "game/ui/GoalPanel.h"
#include "game/ui/PopupDialogs.h"
#include "platform/app/ApplicationMain.h"
#include "platform/apple/GameDelegate.h"
#include "plume/fx/FlashFX.h"
#include "support/ScriptCommandCatcher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
constexpr char kOptions[] = "menu_options";
// Where the sample movies (1,024 by 768) hold the buttons: the HUD's options button and the panel's
// close button, at their centres.
constexpr int kOptionsButtonX = 970, kOptionsButtonY = 32;
constexpr int kCloseButtonX = 232 + 480 + 32, kCloseButtonY = 204 + 16 + 32;
// The bottom bar's goal button and the prompt's first button, at their centres.
constexpr int kGoalButtonX = 960 + 28, kGoalButtonY = 704 + 8 + 24;
constexpr int kYesButtonX = 262 + 40 + 90, kYesButtonY = 234 + 220 + 30;
constexpr char kPrompt[] = "menu_prompt";
// A point of the top bar's strip between its fields, and the strip's and the options button's colours
// (tools/sampledata/menus/hud.txt).
constexpr int kTopBarX = 400, kTopBarY = 40;
const std::vector<int> kTopBarColour = {0x30, 0x20, 0x6A};
const std::vector<int> kOptionsButtonColour = {0xF0, 0xB0, 0x20};
constexpr int kColourTolerance = 2;
// The bottom bar's shop button at its centre, a point of the shop's first card below its name, and
// the card background's colour (tools/sampledata/menus/ShopMenu.txt, Menus.cpp).
constexpr int kShopButtonX = 872 + 32, kShopButtonY = 704 + 8 + 24;
constexpr int kFirstCardX = 112 + 80, kFirstCardY = 200 + 80;
constexpr int kShopCloseX = 944 + 32, kShopCloseY = 16 + 24;
const std::vector<int> kShopCardColour = {0x3C, 0xB4, 0x78};
constexpr char kShop[] = "shop_all";
class MenuGame : public Game {
public:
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

void click(int movieX, int movieY) {
    const windowtest::WindowPoint at = windowtest::movieWindowPoint(movieX, movieY);
    windowtest::pushButton(windowtest::mainWindowId(), true, at.x, at.y);
    windowtest::pushButton(windowtest::mainWindowId(), false, at.x, at.y);
}

std::vector<int> shownColour(const testsupport::PngPixels& picture, int movieX, int movieY) {
    const windowtest::WindowPoint at = windowtest::movieWindowPoint(movieX, movieY);
    return picture.rgbAt(at.x, at.y);
}

bool near(const std::vector<int>& colour, const std::vector<int>& expected) {
    if (colour.size() != expected.size()) return false;
    for (size_t i = 0; i < colour.size(); ++i)
        if (std::abs(colour[i] - expected[i]) > kColourTolerance) return false;
    return true;
}

// The island is loaded and takes touches.
bool takesTouches(MenuGame& game) {
    const GameMode* mode = game.GetGameMode();
    const GestureManager* gestures = game.GetGestureManager();
    return mode && mode->IsLoaded() && gestures && gestures->IsInputEnabled();
}

// A goal of the test's own, active, so that the panel has a slot to open on: the window's game has
// no goal running.
bool withAGoal(MenuGame& game) {
    static constexpr char kGoal[] = "GOAL_WINDOW";
    if (!takesTouches(game)) return false;
    GoalManager& goals = GoalManager::GetInstance();
    if (!goals.FindGoal(kGoal)) goals.AddGoal(std::make_unique<Goal>(kGoal, kGoal, 1, "", "", 0, 0, &goals));
    Goal* goal = goals.FindGoal(kGoal);
    if (goal && goals.CountActiveGoals() == 0) goal->Activate();
    return goals.CountActiveGoals() > 0;
}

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
        delegate_ = std::make_unique<GameDelegate>(&makeMenuGame, std::vector<std::string>{"game"});
        ::testing::internal::CaptureStdout();
        const int status = platform::applicationMain(*delegate_);
        ::testing::internal::GetCapturedStdout();
        gScript = nullptr;
        return status;
    }
};

TEST_F(MenuWindowTest, TheOptionsButtonOpensThePanelAndItsCloseButtonClosesIt) {
    bool openedShown = false, closedShown = true, finished = false, pictureRead = false;
    std::vector<int> topBar, optionsButton;
    const int status = Run(takesTouches, [&](MenuGame& game, int step) {
        MenuManager* menus = game.GetMenuManager();
        if (step == kSettleFrames) {
            testsupport::PngPixels shown;
            pictureRead = windowtest::shownPicture(windowtest::mainWindowId(), shown);
            if (pictureRead) {
                topBar = shownColour(shown, kTopBarX, kTopBarY);
                optionsButton = shownColour(shown, kOptionsButtonX, kOptionsButtonY);
            }
            click(kOptionsButtonX, kOptionsButtonY);
        }
        if (step == 2 * kSettleFrames) {
            openedShown = menus && menus->IsMenuVisible(kOptions);
            click(kCloseButtonX, kCloseButtonY);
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
    EXPECT_TRUE(near(topBar, kTopBarColour)) << topBar[0] << " " << topBar[1] << " " << topBar[2];
    EXPECT_TRUE(near(optionsButton, kOptionsButtonColour))
        << optionsButton[0] << " " << optionsButton[1] << " " << optionsButton[2];
    EXPECT_TRUE(openedShown) << "the options button pushed the panel";
    EXPECT_FALSE(closedShown) << "its close button popped it";
}

TEST_F(MenuWindowTest, AClickOnTheGoalButtonOpensThePanelAndAnotherClosesIt) {
    bool openedAfterOne = false, openAfterTwo = true, finished = false;
    const int status = Run(withAGoal, [&](MenuGame&, int step) {
        if (step == kSettleFrames) click(kGoalButtonX, kGoalButtonY);
        if (step == 2 * kSettleFrames) {
            openedAfterOne = IsGoalPanelOpen();
            click(kGoalButtonX, kGoalButtonY);
        }
        if (step == 3 * kSettleFrames) {
            openAfterTwo = IsGoalPanelOpen();
            finished = true;
            platform::endApplication(0);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(openedAfterOne);
    EXPECT_FALSE(openAfterTwo);
}

TEST_F(MenuWindowTest, APromptsYesButtonPostsYesAndClosesIt) {
    testsupport::ScriptCommandCatcher catcher;
    bool shown = false, shownAfter = true, finished = false;
    const int status = Run(takesTouches, [&](MenuGame& game, int step) {
        MenuManager* menus = game.GetMenuManager();
        if (step == 1) {
            catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game.getEventManager());
            game.getEventManager().addEventReceiver(&catcher, 1, {});
            ShowGenericPrompt("windowPrompt", "Go on?", "Yes", "No", nullptr, nullptr);
        }
        if (step == kSettleFrames) {
            shown = menus && menus->IsMenuVisible(kPrompt);
            click(kYesButtonX, kYesButtonY);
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
    EXPECT_NE(std::find(catcher.seen.begin(), catcher.seen.end(), "GenericPrompt/Yes"), catcher.seen.end());
    EXPECT_FALSE(shownAfter) << "the answer closed it";
}

TEST_F(MenuWindowTest, AClickOnTheShopButtonShowsTheShopWithItsFirstCardAndItsCloseButtonClosesIt) {
    bool shown = false, closed = false, reopened = false, finished = false, pictureRead = false;
    std::vector<int> card;
    std::string name;
    // The shop sells the sample catalogue: the build's game database, beside its shader pack.
    std::filesystem::copy_file(std::filesystem::path(SAMPLE_SHADER_PACK).parent_path() / "data.bin",
                               environment_.bundlePath() + "/data.bin",
                               std::filesystem::copy_options::overwrite_existing);
    const int status = Run(takesTouches, [&](MenuGame& game, int step) {
        if (step == kSettleFrames) click(kShopButtonX, kShopButtonY);
        if (step == 3 * kSettleFrames) {
            MenuManager* menus = game.GetMenuManager();
            shown = menus && menus->IsMenuVisible(kShop);
            if (menus && menus->GetMovie())
                name = menus->GetMovie()->find("shop_all.card0.label").getText().c_str();
            testsupport::PngPixels picture;
            pictureRead = windowtest::shownPicture(windowtest::mainWindowId(), picture);
            if (pictureRead) card = shownColour(picture, kFirstCardX, kFirstCardY);
            click(kShopCloseX, kShopCloseY);
        }
        if (step == 4 * kSettleFrames) {
            MenuManager* menus = game.GetMenuManager();
            closed = menus && !menus->IsMenuVisible(kShop);
            click(kShopButtonX, kShopButtonY);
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
    EXPECT_TRUE(shown) << "the shop movie loaded and pushed its clip";
    EXPECT_EQ(name, "Drake") << "the first category's first item";
    EXPECT_TRUE(near(card, kShopCardColour)) << card[0] << " " << card[1] << " " << card[2];
    EXPECT_TRUE(closed) << "its close button closed it";
    EXPECT_TRUE(reopened) << "the shop button opens it again";
}

} // namespace
