#pragma once

// A Lua 5.1 state that ran a script defining the global function `run`, the peer loop the scripting
// benchmarks time their interpreters against.

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>

namespace benchsupport {

class LuaLoop {
public:
    // `native`, when given, is the global `nativeName` before the script runs.
    explicit LuaLoop(const std::string& source, const char* nativeName = nullptr,
                     lua_CFunction native = nullptr) {
        luaL_openlibs(lua_);
        if (native) {
            lua_pushcfunction(lua_, native);
            lua_setglobal(lua_, nativeName);
        }
        luaL_dostring(lua_, source.c_str());
    }
    ~LuaLoop() { lua_close(lua_); }
    LuaLoop(const LuaLoop&) = delete;
    LuaLoop& operator=(const LuaLoop&) = delete;

    void run() {
        lua_getglobal(lua_, "run");
        lua_call(lua_, 0, 0);
    }

private:
    lua_State* lua_ = luaL_newstate();
};

} // namespace benchsupport
