#pragma once

class GameServices;

// The functions the Lua scripts call, bound to the Game once it has loaded.
class ScriptApi {
public:
    void Bind(GameServices* game) { game_ = game; }
    void Clear() { game_ = nullptr; }
    GameServices* GetGame() const { return game_; }

private:
    GameServices* game_ = nullptr;
};
