/*
 * Holds one value that passes between C++ and Lua and converts it from kind to kind. kind says
 * which of number, text, pointer and exportable counts: ReadFromStack fills a value from the Lua
 * stack, the As functions convert it without changing its kind, and Push puts it back. The setters
 * other than SetNil write only the field their kind uses, so an old one may remain in the others
 * and readers must go by kind. Pointers are borrowed: a copy shares the address, and nothing here
 * frees it.
 */
#include "game/scripting/ScriptValue.h"

#include "core/scripting/ScriptExportable.h"
#include "game/scripting/ScriptClass.h"

#include <lua.hpp>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char kThisField[] = "_this";
constexpr int kPointerDigits = int(sizeof(void*) * 2);
constexpr size_t kNumberTextSize = 64;

// Lua's own reading of a string as a number: blanks around it, decimal or hexadecimal.
float StringAsNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // Nothing numeric at the start gives 0. The end is checked below as well: " 12 " gives 12, but
    // "12abc" gives 0.
    if (end == start) return 0.0f;
    // A strtod without hexadecimal support stops at the 'x' of "0x10" after reading 0; strtoul
    // then reads the text again and gives 16.
    if (*end == 'x' || *end == 'X') value = double(std::strtoul(start, &end, 16));
    while (*end == ' ' || (*end >= '\t' && *end <= '\r'))
        ++end;
    return *end == '\0' ? float(value) : 0.0f;
}

} // namespace

ScriptValue& ScriptValue::operator=(const ScriptValue& other) {
    // Self-assignment has to be caught, because CopyFrom clears the text before it reads it from
    // other.
    if (this != &other) CopyFrom(other);
    return *this;
}

void ScriptValue::CopyFrom(const ScriptValue& other) {
    kind = other.kind;
    number = 0.0f;
    text.clear();
    pointer = nullptr;
    exportable = nullptr;
    switch (other.kind) {
    case ScriptValueKind::Boolean:
        number = other.number != 0.0f ? 1.0f : 0.0f;
        break;
    case ScriptValueKind::Number:
        number = other.number;
        break;
    case ScriptValueKind::String:
        text = other.text;
        break;
    case ScriptValueKind::Pointer:
    case ScriptValueKind::Object:
        pointer = other.pointer;
        break;
    case ScriptValueKind::Exportable:
        exportable = other.exportable;
        break;
    default:
        // Covers Nil itself and a kind that is not listed, so a copy never carries an unknown kind
        // on.
        kind = ScriptValueKind::Nil;
        break;
    }
}

float ScriptValue::AsNumber() const {
    switch (kind) {
    case ScriptValueKind::Boolean:
    case ScriptValueKind::Number:
        return number;
    case ScriptValueKind::Pointer:
    case ScriptValueKind::Object:
        // A float has 24 significant bits, so a large address is rounded; AsPointer gives the
        // exact one.
        return float(reinterpret_cast<uintptr_t>(pointer));
    case ScriptValueKind::String:
        return StringAsNumber(text);
    default:
        return 0.0f;
    }
}

bool ScriptValue::AsBool() const {
    switch (kind) {
    case ScriptValueKind::Boolean:
    case ScriptValueKind::Number:
        return number != 0.0f;
    case ScriptValueKind::Pointer:
    case ScriptValueKind::Object:
        return pointer != nullptr;
    case ScriptValueKind::String:
        // As in Lua, a string is true even when it is empty or "0".
        return true;
    default:
        return false;
    }
}

// Numbers and pointers are written into text, which is why this is not const; that result lasts
// only until the value changes or is destroyed. An Exportable has no text form and gives null.
const char* ScriptValue::AsText() {
    char buffer[kNumberTextSize];
    switch (kind) {
    case ScriptValueKind::Nil:
        return "nil";
    case ScriptValueKind::Boolean:
        return number != 0.0f ? "true" : "false";
    case ScriptValueKind::Number:
        // 3.0 becomes "3" and 2.5 becomes "2.500000".
        if (number == std::floor(number))
            std::snprintf(buffer, sizeof(buffer), "%d", SaturatingInt(number));
        else
            std::snprintf(buffer, sizeof(buffer), "%f", double(number));
        // buffer ends with this call, so its contents move into the member before a pointer is
        // returned. kind stays Number.
        text = buffer;
        return text.c_str();
    case ScriptValueKind::Pointer:
    case ScriptValueKind::Object:
        std::snprintf(buffer, sizeof(buffer), "0x%0*" PRIxPTR, kPointerDigits,
                      reinterpret_cast<uintptr_t>(pointer));
        text = buffer;
        return text.c_str();
    case ScriptValueKind::String:
        return text.c_str();
    default:
        return nullptr;
    }
}

void* ScriptValue::AsPointer() const {
    return kind == ScriptValueKind::Pointer || kind == ScriptValueKind::Object ? pointer : nullptr;
}

int32_t ScriptValue::AsInt() const {
    return SaturatingInt(AsNumber());
}

void ScriptValue::SetNil() {
    *this = ScriptValue();
}

void ScriptValue::SetBool(bool value) {
    kind = ScriptValueKind::Boolean;
    number = value ? 1.0f : 0.0f;
}

void ScriptValue::SetNumber(float value) {
    kind = ScriptValueKind::Number;
    number = value;
}

void ScriptValue::SetString(const char* value) {
    kind = ScriptValueKind::String;
    // Null becomes the empty string, and the copy ends at the first zero byte. ReadFromStack
    // passes a length instead and keeps such bytes.
    text = value ? value : "";
}

void ScriptValue::SetPointer(void* value) {
    kind = ScriptValueKind::Pointer;
    pointer = value;
}

void ScriptValue::SetExportable(ScriptExportable* value) {
    kind = ScriptValueKind::Exportable;
    exportable = value;
}

void ScriptValue::SetObject(ScriptClass* value) {
    kind = ScriptValueKind::Object;
    pointer = value;
}

void ScriptValue::ReadFromStack(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN:
        SetBool(lua_toboolean(state, index) != 0);
        break;
    case LUA_TLIGHTUSERDATA:
        SetPointer(lua_touserdata(state, index));
        break;
    case LUA_TNUMBER:
        // Lua's number is narrowed to a float, so whole numbers above 2^24 may change: 16777217
        // becomes 16777216.
        SetNumber(float(lua_tonumber(state, index)));
        break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* chars = lua_tolstring(state, index, &length);
        kind = ScriptValueKind::String;
        text.assign(chars, length);
        break;
    }
    case LUA_TTABLE: {
        // A raw read: no metamethod may raise an error through the caller's frames.
        const int table = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(state) + index + 1;
        // This push moves the top, so an index counted from it had to be made absolute first: with
        // 5 values on the stack, -2 becomes 4 and goes on naming the same table.
        lua_pushstring(state, kThisField);
        lua_rawget(state, table);
        kind = ScriptValueKind::Object;
        // A table without light userdata in that field still becomes an Object, but with a null
        // pointer, which AsBool takes as false and Push turns into nil.
        pointer = lua_type(state, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(state, -1) : nullptr;
        lua_pop(state, 1);
        break;
    }
    default:
        SetNil();
        break;
    }
}

// Has to leave exactly one value on the stack, since SetValueField counts on it; hence the nil for
// a null object or exportable.
void ScriptValue::Push(lua_State* state) const {
    switch (kind) {
    case ScriptValueKind::Boolean:
        lua_pushboolean(state, number != 0.0f);
        break;
    case ScriptValueKind::Pointer:
        lua_pushlightuserdata(state, pointer);
        break;
    case ScriptValueKind::Number:
        lua_pushnumber(state, lua_Number(number));
        break;
    case ScriptValueKind::String:
        lua_pushlstring(state, text.data(), text.size());
        break;
    case ScriptValueKind::Exportable:
        if (exportable)
            exportable->ExportToScript(state);
        else
            lua_pushnil(state);
        break;
    case ScriptValueKind::Object:
        if (pointer)
            PushScriptObject(state, static_cast<ScriptClass*>(pointer));
        else
            lua_pushnil(state);
        break;
    default:
        lua_pushnil(state);
        break;
    }
}

void SetValueField(lua_State* state, int table, const char* key, const ScriptValue& value) {
    // Two values are pushed before table is used, so table must not be counted from the top.
    // lua_rawset takes both off again and runs no metamethod.
    lua_pushstring(state, key);
    value.Push(state);
    lua_rawset(state, table);
}
