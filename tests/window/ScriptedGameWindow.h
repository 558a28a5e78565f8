#pragma once

#include "WindowTestSupport.h"

#include "core/game/Game.h"

#include <functional>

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

} // namespace windowtest
