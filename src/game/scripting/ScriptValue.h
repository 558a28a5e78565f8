#pragma once

#include "core/scripting/ScriptNumbers.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
class ScriptClass;
class ScriptExportable;

// The values 0 to 4 are Lua's own type numbers of nil, boolean, light userdata, number and string.
enum class ScriptValueKind : int32_t {
    Nil = 0,
    Boolean = 1,
    Pointer = 2,
    Number = 3,
    String = 4,
    Exportable = 5,
    Object = 7,
};

// One value crossing between the game and a script. Numbers are floats here; inside Lua they are
// doubles, converted where they cross.
class ScriptValue {
public:
    ScriptValue() = default;
    ScriptValue(const ScriptValue& other) { CopyFrom(other); }
    ScriptValue& operator=(const ScriptValue& other);
    virtual ~ScriptValue() = default;

    ScriptValueKind kind = ScriptValueKind::Nil;
    float number = 0.0f;
    std::string text;
    void* pointer = nullptr;
    ScriptExportable* exportable = nullptr;

    float AsNumber() const;
    bool AsBool() const;
    // Valid until the value changes; null for an exportable.
    const char* AsText();
    void* AsPointer() const;
    // The number toward zero, saturated at the int range; NaN gives 0.
    int32_t AsInt() const;

    void SetNil();
    void SetBool(bool value);
    void SetNumber(float value);
    void SetString(const char* value);
    void SetPointer(void* value);
    void SetExportable(ScriptExportable* value);
    // A table carrying the object, with its class's metatable.
    void SetObject(ScriptClass* value);

    void ReadFromStack(lua_State* state, int index);
    void Push(lua_State* state) const;

private:
    void CopyFrom(const ScriptValue& other);
};

using ScriptValueList = std::vector<ScriptValue>;

// table[key] = value, by a raw set; the stack is back at its height afterwards.
void SetValueField(lua_State* state, int table, const char* key, const ScriptValue& value);
