// The game script API as a gameplay script calls it: the input is the script's source, run in a state
// with the API registered as the game registers it, its "initialize" and "update" called. No game is
// bound, as while the world loads: every function must take any arguments and do nothing harmful.
// Runs are cut after a bounded number of instructions.
#include "FuzzInput.h"

#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptApi.h"
#include "game/scripting/ScriptLists.h"
#include "support/ScriptFiles.h"

#include <lua.hpp>

#include <string>

namespace {

constexpr int kInstructionBudget = 100000;

void StopRun(lua_State* state, lua_Debug*) {
    luaL_error(state, "instruction budget spent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::ScriptFiles files;
    files.Put("api.lua", fuzzsupport::inputText(data, size));
    ScriptApi api;
    LuaScript script(&api);
    script.RegisterFunctions();
    lua_sethook(script.GetState(), StopRun, LUA_MASKCOUNT, kInstructionBudget);
    script.Load("api.lua");
    script.Call("initialize");
    ScriptArgs args;
    args.AddNumber(0.016f);
    script.Call("update", args);
    return 0;
}
