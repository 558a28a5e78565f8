/*
 * Runs the game in a window under a test's script and turns places in its movies into mouse
 * clicks. Run leaves the script in gScript, from which the factory copies it into the game, so it
 * must be set before the application starts. Clicks go to the main window as a button press and
 * release, aimed either at a movie point or at a clip's centre.
 */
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
    // The larger ratio wins, so the movie covers the stage and may run over one side. With a width
    // of 960 and a stage height of 640 the ratios are 0.9375 and about 0.83, so point (512, 384)
    // lands at (480, 360).
    const float scale = std::max(float(width) / kMovieWidth, float(GetUiStageHeight(width)) / kMovieHeight);
    return {int(float(movieX) * scale), int(float(movieY) * scale)};
}

void clickMovie(int movieX, int movieY) {
    const WindowPoint at = movieWindowPoint(movieX, movieY);
    pushButton(mainWindowId(), true, at.x, at.y);
    pushButton(mainWindowId(), false, at.x, at.y);
}

ClipInWindow clipInWindow(const Game& game, const std::string& movie, const std::string& path) {
    plume::FlashFX* flash = game.GetMovieNamed(movie);
    ScreenArea area;
    ClipInWindow clip;
    // The window shows the landscape screen's pixels, in which the game places its clips.
    if (!flash || !FindOnScreen(flash, path.c_str(), &area)) return clip;
    return {true, area.shown, int(area.left), int(area.top), int(area.right), int(area.bottom)};
}

bool clickClip(const Game& game, const std::string& movie, const std::string& path) {
    const ClipInWindow clip = clipInWindow(game, movie, path);
    // A clip that exists but is hidden gets no click either, so a test can't press a button the
    // player doesn't see.
    if (!clip.found || !clip.shown) return false;
    pushButton(mainWindowId(), true, clip.centreX(), clip.centreY());
    pushButton(mainWindowId(), false, clip.centreX(), clip.centreY());
    return true;
}

} // namespace windowtest
