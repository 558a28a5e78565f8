#pragma once

#include "WindowTestSupport.h"

#include "core/game/Game.h"

#include <functional>
#include <string>

namespace windowtest {

// The shipped game, which after each frame's update hands itself and the frame's number, from 1, to
// the test's script.
class ScriptedGame : public Game {
public:
    using Script = std::function<void(ScriptedGame&, int)>;
    void update() override;
    Script script;
    int frames = 0;
};

class ScriptedGameWindowTest : public GameWindowTest<ScriptedGame> {
protected:
    // The game in the window with the script until the script ends the application; the process status.
    int Run(ScriptedGame::Script script);
};

// Where a point of a 1,024 by 768 menu movie lies in the window: the stage as wide as the screen,
// scaled to cover it; the window shows the landscape screen's pixels.
struct WindowPoint {
    int x, y;
};
WindowPoint movieWindowPoint(int movieX, int movieY);

// A left click at a point of a menu movie, as the window system delivers it to the main window.
void clickMovie(int movieX, int movieY);

// Where the game places a clip of its HUD movie ("hud") or its menu movie ("menus") in the window, in
// the window's pixels, and whether it and every clip it is in are shown; not found without the clip.
struct ClipInWindow {
    bool found = false, shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};
ClipInWindow clipInWindow(const Game& game, const std::string& movie, const std::string& path);

// A left click at the centre of the clip where the window shows it; false when it is not shown.
bool clickClip(const Game& game, const std::string& movie, const std::string& path);

} // namespace windowtest
