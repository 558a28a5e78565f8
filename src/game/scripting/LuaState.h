#pragma once

struct lua_State;

// A Lua state on the game's allocator, closed with its owner.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* GetState() const { return state_; }

protected:
    lua_State* state_;
    bool ownsState_;
};
