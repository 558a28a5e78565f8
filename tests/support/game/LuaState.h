#pragma once

#include <lua.hpp>

#include <string>

namespace gametest {

// A Lua state with the standard libraries, closed at the end of the test.
struct LuaState {
    LuaState() : state(luaL_newstate()) { luaL_openlibs(state); }
    ~LuaState() { lua_close(state); }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Runs the chunk with the value on top of the stack as its argument and returns its string
    // result, or the error message when the chunk does not load or run.
    std::string run(const char* chunk) {
        if (luaL_loadstring(state, chunk) != 0) return lua_tostring(state, -1);
        lua_insert(state, -2);
        if (lua_pcall(state, 1, 1, 0) != 0) return lua_tostring(state, -1);
        const std::string result = lua_tostring(state, -1);
        lua_pop(state, 1);
        return result;
    }

    lua_State* state;
};

} // namespace gametest
