#include "game/scripting/ScriptFunctionRegistry.h"

#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptLists.h"

#include <lua.hpp>

#include <exception>

namespace {

constexpr int kFunctionUpvalue = 1;
constexpr int kContextUpvalue = 2;
constexpr int kUpvalueCount = 2;

// The bound call; its C++ objects are gone before the trampoline raises a Lua error.
int CallBound(lua_State* state) {
    ScriptArgs args(state, 0);
    auto function =
        reinterpret_cast<ScriptFunction>(lua_touserdata(state, lua_upvalueindex(kFunctionUpvalue)));
    void* context = lua_touserdata(state, lua_upvalueindex(kContextUpvalue));
    ScriptResult result;
    function(args, result, context);
    return result.PushAll(state);
}

int Trampoline(lua_State* state) {
    int results = -1;
    try {
        results = CallBound(state);
    } catch (const std::exception& failure) {
        lua_settop(state, 0);
        lua_pushstring(state, failure.what());
    }
    // An exception never crosses Lua's frames: it becomes an error of this call.
    if (results < 0) return lua_error(state);
    return results;
}

} // namespace

void ScriptFunctionRegistry::Register(const char* name, ScriptFunction function, void* context) {
    if (!owner_) return;
    lua_State* state = owner_->GetState();
    lua_pushlightuserdata(state, reinterpret_cast<void*>(function));
    lua_pushlightuserdata(state, context);
    lua_pushcclosure(state, Trampoline, kUpvalueCount);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}
