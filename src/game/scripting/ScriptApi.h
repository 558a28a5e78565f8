#pragma once

class Game;

// The functions the Lua scripts call, bound to the Game once it has loaded.
class ScriptApi {
public:
    void Bind(Game* game) { game_ = game; }
    void Clear() { game_ = nullptr; }
    Game* GetGame() const { return game_; }

private:
    Game* game_ = nullptr;
};
