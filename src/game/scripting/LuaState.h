#pragma once

#include "game/scripting/LuaLimits.h"

struct lua_State;

// A Lua state on the game's allocator under its limits, closed with its owner.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* GetState() const { return state_; }
    const LuaLimits& GetLimits() const { return limits_; }

protected:
    LuaLimits limits_;
    lua_State* state_;
    bool ownsState_;
};
