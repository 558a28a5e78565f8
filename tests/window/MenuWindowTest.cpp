// The shipped game in a window: the window shows the HUD's top bar over the island; a click on the
// HUD's options button opens the options panel of the root menu movie, a click on its close button
// closes it.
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
#include <cstdlib>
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
// A point of the top bar's strip between its fields, and the strip's and the options button's colours
// (tools/sampledata/menus/hud.txt).
constexpr int kTopBarX = 400, kTopBarY = 40;
const std::vector<int> kTopBarColour = {0x30, 0x20, 0x6A};
const std::vector<int> kOptionsButtonColour = {0xF0, 0xB0, 0x20};
constexpr int kColourTolerance = 2;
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

struct WindowPoint {
    int x, y;
};

// Where a movie point lies in the window: the stage as wide as the screen, scaled to cover it; the
// window shows the landscape screen at the content scale.
WindowPoint windowPoint(int movieX, int movieY) {
    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    const float scale = std::max(float(width) / kMovieWidth, float(GetUiStageHeight(width)) / kMovieHeight);
    const float content = twf::App::getInstance()->getContentScale();
    return {int(movieX * scale / content), int(movieY * scale / content)};
}

void click(int movieX, int movieY) {
    const WindowPoint at = windowPoint(movieX, movieY);
    windowtest::pushButton(windowtest::mainWindowId(), true, at.x, at.y);
    windowtest::pushButton(windowtest::mainWindowId(), false, at.x, at.y);
}

std::vector<int> shownColour(const testsupport::PngPixels& picture, int movieX, int movieY) {
    const WindowPoint at = windowPoint(movieX, movieY);
    return picture.rgbAt(at.x, at.y);
}

bool near(const std::vector<int>& colour, const std::vector<int>& expected) {
    if (colour.size() != expected.size()) return false;
    for (size_t i = 0; i < colour.size(); ++i)
        if (std::abs(colour[i] - expected[i]) > kColourTolerance) return false;
    return true;
}

using MenuWindowTest = windowtest::GameWindowTest<MenuGame>;

TEST_F(MenuWindowTest, TheOptionsButtonOpensThePanelAndItsCloseButtonClosesIt) {
    bool openedShown = false, closedShown = true, finished = false, pictureRead = false;
    std::vector<int> topBar, optionsButton;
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
    };
    delegate_ = std::make_unique<GameDelegate>(&makeMenuGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(pictureRead);
    EXPECT_TRUE(near(topBar, kTopBarColour)) << topBar[0] << " " << topBar[1] << " " << topBar[2];
    EXPECT_TRUE(near(optionsButton, kOptionsButtonColour))
        << optionsButton[0] << " " << optionsButton[1] << " " << optionsButton[2];
    EXPECT_TRUE(openedShown) << "the options button pushed the panel";
    EXPECT_FALSE(closedShown) << "its close button popped it";
}

} // namespace
