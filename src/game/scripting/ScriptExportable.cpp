/*
 * Builds script tables field by field: CreateTable returns the new table's index, and each setter
 * pushes one value that lua_setfield pops, so the stack height is unchanged between fields.
 */
#include "game/scripting/ScriptExportable.h"

#include <lua.hpp>

int ScriptExportable::CreateTable(lua_State* state) {
    lua_newtable(state);
    // An absolute index, so it still names the table after more values are pushed.
    return lua_gettop(state);
}

void ScriptExportable::SetStringField(lua_State* state, int table, const char* key,
                                      const std::string& value) {
    // The explicit length keeps zero bytes inside the value.
    lua_pushlstring(state, value.data(), value.size());
    lua_setfield(state, table, key);
}

void ScriptExportable::SetBoolField(lua_State* state, int table, const char* key, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    lua_setfield(state, table, key);
}

void ScriptExportable::SetIntField(lua_State* state, int table, const char* key, int32_t value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    lua_setfield(state, table, key);
}

void ScriptExportable::SetFloatField(lua_State* state, int table, const char* key, float value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    lua_setfield(state, table, key);
}

// The value must already be on the stack top, and it is popped.
void ScriptExportable::SetTopAsField(lua_State* state, int table, const char* key) {
    lua_setfield(state, table, key);
}
