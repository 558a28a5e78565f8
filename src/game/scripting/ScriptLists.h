#pragma once

#include "game/scripting/ScriptValue.h"

#include <string>

// The arguments of a call: into a script, or of a registered function.
class ScriptArgs {
public:
    ScriptArgs();
    // Reads a registered function's arguments: n <= 0 reads stack slots 1 - n to the top and pops
    // them; n > 0 reads upvalues 1 to n and pops nothing.
    ScriptArgs(lua_State* state, int n);
    virtual ~ScriptArgs();
    ScriptArgs(const ScriptArgs&) = delete;
    ScriptArgs& operator=(const ScriptArgs&) = delete;

    void AddString(const char* value);
    void AddNumber(float value);
    void AddPointer(void* value);
    void AddExportable(ScriptExportable* value);

    size_t Count() const { return values_->size(); }
    // Throws std::out_of_range past the last value; the host turns that into a script error.
    ScriptValue& Get(size_t index);
    // The value as text, as Get reaches it; empty for one that has no text (an exportable).
    std::string GetText(size_t index);

    void PushAll(lua_State* state) const;

private:
    ScriptValueList* values_;
};

class ScriptStatus {
public:
    virtual ~ScriptStatus() = default;
    // A failure takes the message from the stack top (empty unless a string or number) and pops it.
    void Set(lua_State* state, int statusCode);

    int code = 0;
    std::string message;
};

class ScriptResult {
public:
    ScriptResult();
    virtual ~ScriptResult();
    ScriptResult(const ScriptResult&) = delete;
    ScriptResult& operator=(const ScriptResult&) = delete;

    void AddString(const char* value);
    void AddBool(bool value);
    void AddNumber(float value);
    void AddInt(int32_t value);
    void AddNil();
    void AddExportable(ScriptExportable* value);
    void AddFromStack(lua_State* state, int index);
    int PushAll(lua_State* state) const;
    void Clear() { values_->clear(); }

    ScriptStatus status;

private:
    ScriptValueList* values_;
};
