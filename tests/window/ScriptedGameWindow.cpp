#include "ScriptedGameWindow.h"

#include "engine/ui/UiMovie.h"
#include "platform/app/ApplicationMain.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {
namespace {

constexpr int kMovieWidth = 1024;
constexpr int kMovieHeight = 768;

ScriptedGame::Script gScript;

twf::App* makeScriptedGame(int, char**) {
    ScriptedGame*& game = GameWindowTest<ScriptedGame>::made();
    game = new ScriptedGame();
    game->script = gScript;
    return game;
}

} // namespace

void ScriptedGame::update() {
    Game::update();
    if (script) script(*this, ++frames);
}

int ScriptedGameWindowTest::Run(ScriptedGame::Script script) {
    gScript = std::move(script);
    delegate_ = std::make_unique<GameDelegate>(&makeScriptedGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    return status;
}

WindowPoint movieWindowPoint(int movieX, int movieY) {
    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    const float scale = std::max(float(width) / kMovieWidth, float(GetUiStageHeight(width)) / kMovieHeight);
    return {int(float(movieX) * scale), int(float(movieY) * scale)};
}

void clickMovie(int movieX, int movieY) {
    const WindowPoint at = movieWindowPoint(movieX, movieY);
    pushButton(mainWindowId(), true, at.x, at.y);
    pushButton(mainWindowId(), false, at.x, at.y);
}

} // namespace windowtest
