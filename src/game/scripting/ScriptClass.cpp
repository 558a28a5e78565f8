/*
 * Wraps a game object in a Lua table that holds only a raw pointer, so the table does not keep the
 * object alive.
 */
#include "game/scripting/ScriptClass.h"

#include "game/scripting/ScriptFunctionRegistry.h"

#include <lua.hpp>

#include <string>

namespace {

constexpr const char kMetatablePrefix[] = "sfc_vftable_";

} // namespace

void PushScriptObject(lua_State* state, ScriptClass* object) {
    lua_createtable(state, 0, 1);
    lua_pushlightuserdata(state, object);
    lua_setfield(state, -2, "_this");
    const std::string name = std::string(kMetatablePrefix) + object->GetScriptClassName();
    // The metatable is pushed either way; the result is 0 when the name is already registered,
    // which skips the export.
    if (luaL_newmetatable(state, name.c_str())) {
        lua_newtable(state);
        ScriptFunctionRegistry registry(nullptr, state);
        object->ExportScriptMethods(registry);
        lua_setfield(state, -2, "__index");
    }
    lua_setmetatable(state, -2);
}
