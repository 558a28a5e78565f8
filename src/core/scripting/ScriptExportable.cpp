/*
 * Builds Lua tables for objects that scripts read. The typed setters push a value and leave the
 * storing to one helper that pops it again, so the stack height is unchanged after each of them.
 */
#include "core/scripting/ScriptExportable.h"

#include <lua.hpp>

namespace {

// A raw set: no metamethod runs, so none can raise an error through the caller's frames.
void SetField(lua_State* state, int table, const char* key) {
    lua_pushstring(state, key);
    // lua_rawset expects the key below the value, so the key is moved under it. The table index
    // must be absolute, since these pushes shift relative ones.
    lua_insert(state, -2);
    lua_rawset(state, table);
}

} // namespace

int ScriptExportable::CreateTable(lua_State* state) {
    lua_newtable(state);
    return lua_gettop(state);
}

void ScriptExportable::SetStringField(lua_State* state, int table, const char* key,
                                      const std::string& value) {
    // Passing the length keeps zero bytes inside the text.
    lua_pushlstring(state, value.data(), value.size());
    SetField(state, table, key);
}

void ScriptExportable::SetBoolField(lua_State* state, int table, const char* key, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    SetField(state, table, key);
}

void ScriptExportable::SetIntField(lua_State* state, int table, const char* key, int32_t value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    SetField(state, table, key);
}

void ScriptExportable::SetFloatField(lua_State* state, int table, const char* key, float value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    SetField(state, table, key);
}

void ScriptExportable::SetTopAsField(lua_State* state, int table, const char* key) {
    SetField(state, table, key);
}
