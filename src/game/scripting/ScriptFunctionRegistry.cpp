/*
 * Turns C++ functions into Lua globals whose closures carry the function and its context as
 * upvalues. A script's call enters a trampoline, which reads the stack into ScriptArgs, runs the
 * function and pushes its ScriptResult as the Lua results. Functions bound to the main thread pass
 * a thread check first.
 */
#include "game/scripting/ScriptFunctionRegistry.h"

#include "game/scripting/BackgroundScripts.h"
#include "game/scripting/LuaLimits.h"
#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptLists.h"

#include <lua.hpp>

#include <exception>

namespace {

// These positions must match the order of the pushes in Bind.
constexpr int kFunctionUpvalue = 1;
constexpr int kContextUpvalue = 2;
constexpr int kOwnerUpvalue = 3;
constexpr int kNameUpvalue = 4;
constexpr int kBoundUpvalues = 2;
constexpr int kMainThreadUpvalues = 4;

// The bound call; its C++ objects are gone before the trampoline raises a Lua error.
int CallBound(lua_State* state) {
    // With n = 0 this reads and pops all the arguments, so the results go onto an emptied stack.
    ScriptArgs args(state, 0);
    auto function =
        reinterpret_cast<ScriptFunction>(lua_touserdata(state, lua_upvalueindex(kFunctionUpvalue)));
    void* context = lua_touserdata(state, lua_upvalueindex(kContextUpvalue));
    ScriptResult result;
    function(args, result, context);
    return result.PushAll(state);
}

int Trampoline(lua_State* state) {
    // Stays -1 only when the call threw, as PushAll returns a count of zero or more.
    int results = -1;
    {
        // The scope must end before lua_error, which may leave by longjmp and skip destructors.
        const LuaLimits::Scope host(state, LuaLimits::Frames::HostCode);
        try {
            results = CallBound(state);
        } catch (const std::exception& failure) {
            // Drops whatever the failed call left, so the message is the one value lua_error
            // finds.
            lua_settop(state, 0);
            lua_pushstring(state, failure.what());
        }
    }
    // An exception never crosses Lua's frames: it becomes an error of this call.
    if (results < 0) return lua_error(state);
    return results;
}

int MainThreadTrampoline(lua_State* state) {
    if (!BackgroundScripts::OnThisThread()) return Trampoline(state);
    const char* name = lua_tostring(state, lua_upvalueindex(kNameUpvalue));
    {
        const LuaLimits::Scope host(state, LuaLimits::Frames::HostCode);
        static_cast<LuaScript*>(lua_touserdata(state, lua_upvalueindex(kOwnerUpvalue)))
            ->ReportRefusedCall(name);
    }
    // Level 1 gives the position of the calling script code, such as "a.lua:12: ", which
    // lua_concat puts before the message.
    luaL_where(state, 1);
    lua_pushfstring(state, "%s is refused off the main thread", name);
    lua_concat(state, 2);
    return lua_error(state);
}

// The function and its context are upvalues 1 and 2 of every closure; one kept to the main thread
// also names its script and itself.
void Bind(LuaScript& owner, const char* name, ScriptFunction function, void* context, bool mainThreadOnly) {
    lua_State* state = owner.GetState();
    lua_pushlightuserdata(state, reinterpret_cast<void*>(function));
    lua_pushlightuserdata(state, context);
    if (mainThreadOnly) {
        lua_pushlightuserdata(state, &owner);
        lua_pushstring(state, name);
        lua_pushcclosure(state, MainThreadTrampoline, kMainThreadUpvalues);
    } else {
        lua_pushcclosure(state, Trampoline, kBoundUpvalues);
    }
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

} // namespace

void ScriptFunctionRegistry::Register(const char* name, ScriptFunction function, void* context) {
    // A registry with a null owner, such as the one PushScriptObject makes, binds nothing here.
    if (owner_) Bind(*owner_, name, function, context, true);
}

void ScriptFunctionRegistry::RegisterForAnyThread(const char* name, ScriptFunction function, void* context) {
    if (owner_) Bind(*owner_, name, function, context, false);
}
