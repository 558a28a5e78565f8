#pragma once

#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptLists.h"

#include <lua.hpp>

namespace fuzzsupport {

// A script's runs end after this many instructions, so that a loop without end is no hang.
constexpr int kScriptInstructionBudget = 100000;

inline void limitScriptRuns(LuaScript& script) {
    lua_sethook(
        script.GetState(),
        [](lua_State* state, lua_Debug*) { luaL_error(state, "instruction budget spent"); }, LUA_MASKCOUNT,
        kScriptInstructionBudget);
}

// The script's "update" with one frame's seconds.
inline void callScriptUpdate(LuaScript& script) {
    ScriptArgs args;
    args.AddNumber(0.016f);
    script.Call("update", args);
}

} // namespace fuzzsupport
