// The shipped game in a window: a click on the HUD's options button opens the options panel of the
// root menu movie, a click on its close button closes it.
#include "WindowTestSupport.h"

#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/modes/GameMode.h"
#include "platform/app/ApplicationMain.h"
#include "platform/apple/GameDelegate.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
constexpr char kOptions[] = "menu_options";
// Where the sample movies (1,024 by 768) hold the buttons: the HUD's options button and the panel's
// close button, at their centres.
constexpr int kMovieWidth = 1024;
constexpr int kMovieHeight = 768;
constexpr int kOptionsButtonX = 970, kOptionsButtonY = 32;
constexpr int kCloseButtonX = 232 + 480 + 32, kCloseButtonY = 204 + 16 + 32;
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

// A movie point clicked: the stage as wide as the screen, scaled to cover it.
void click(int movieX, int movieY) {
    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    const float scale = std::max(float(width) / kMovieWidth, float(GetUiStageHeight(width)) / kMovieHeight);
    // The window shows the landscape screen at the content scale.
    const float content = twf::App::getInstance()->getContentScale();
    const int x = int(movieX * scale / content), y = int(movieY * scale / content);
    windowtest::pushButton(windowtest::mainWindowId(), true, x, y);
    windowtest::pushButton(windowtest::mainWindowId(), false, x, y);
}

using MenuWindowTest = windowtest::GameWindowTest<MenuGame>;

TEST_F(MenuWindowTest, TheOptionsButtonOpensThePanelAndItsCloseButtonClosesIt) {
    bool openedShown = false, closedShown = true, finished = false;
    int loadedAt = 0;
    gScript = [&](MenuGame& game, int frame) {
        if (!loadedAt) {
            const GameMode* mode = game.GetGameMode();
            const GestureManager* gestures = game.GetGestureManager();
            if (mode && mode->IsLoaded() && gestures && gestures->IsInputEnabled()) loadedAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        const int step = frame - loadedAt;
        MenuManager* menus = game.GetMenuManager();
        if (step == kSettleFrames) click(kOptionsButtonX, kOptionsButtonY);
        if (step == 2 * kSettleFrames) {
            openedShown = menus && menus->IsMenuVisible(kOptions);
            click(kCloseButtonX, kCloseButtonY);
        }
        if (step == 3 * kSettleFrames) {
            closedShown = menus && menus->IsMenuVisible(kOptions);
            finished = true;
            platform::endApplication(0);
        }
    };
    delegate_ = std::make_unique<GameDelegate>(&makeMenuGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(openedShown) << "the options button pushed the panel";
    EXPECT_FALSE(closedShown) << "its close button popped it";
}

} // namespace
