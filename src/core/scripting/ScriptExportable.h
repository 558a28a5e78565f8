#pragma once

#include <cstdint>
#include <string>

struct lua_State;

// An object the Lua scripts read as a table. The field setters take an absolute table index and
// store with a raw set.
class ScriptExportable {
public:
    virtual ~ScriptExportable() = default;
    // Pushes a new table holding the object's fields.
    virtual void ExportToScript(lua_State* state) const = 0;

    // Pushes a new table and returns its absolute stack index.
    static int CreateTable(lua_State* state);
    static void SetStringField(lua_State* state, int table, const char* key, const std::string& value);
    static void SetBoolField(lua_State* state, int table, const char* key, bool value);
    // Stored as a Lua number.
    static void SetIntField(lua_State* state, int table, const char* key, int32_t value);
    static void SetFloatField(lua_State* state, int table, const char* key, float value);
    // Pops the value on top of the stack into the table's key.
    static void SetTopAsField(lua_State* state, int table, const char* key);
};
