/*
 * Carries values between C++ and Lua in lists borrowed from a shared pool. ScriptArgs holds what
 * goes into a call, ScriptResult what comes back, and ScriptStatus the code and message of a
 * failure. A list is taken in the constructor and given back in the destructor, and copying is
 * deleted so that no list is returned twice.
 */
#include "game/scripting/ScriptLists.h"

#include "game/scripting/ScriptValuePool.h"

#include <lua.hpp>

#include <stdexcept>

ScriptArgs::ScriptArgs() : values_(ScriptValuePool::GetInstance().Take()) {}

ScriptArgs::ScriptArgs(lua_State* state, int n) : ScriptArgs() {
    if (n > 0) {
        for (int i = 1; i <= n; ++i) {
            values_->emplace_back();
            // Upvalue pseudo-indexes refer to the running C function, so this form works only
            // inside the closure that holds the values.
            values_->back().ReadFromStack(state, lua_upvalueindex(i));
        }
        return;
    }
    // n = 0 starts at slot 1. With n = -1 and three values, slots 2 and 3 are read and slot 1
    // stays.
    const int first = 1 - n;
    const int top = lua_gettop(state);
    for (int index = first; index <= top; ++index) {
        values_->emplace_back();
        values_->back().ReadFromStack(state, index);
    }
    // Without arguments top is below first, and the stack is left as it was.
    if (top >= first) lua_settop(state, first - 1);
}

ScriptArgs::~ScriptArgs() {
    ScriptValuePool::GetInstance().GiveBack(values_);
}

void ScriptArgs::AddString(const char* value) {
    values_->emplace_back();
    values_->back().SetString(value);
}

void ScriptArgs::AddNumber(float value) {
    values_->emplace_back();
    values_->back().SetNumber(value);
}

void ScriptArgs::AddPointer(void* value) {
    values_->emplace_back();
    values_->back().SetPointer(value);
}

void ScriptArgs::AddExportable(ScriptExportable* value) {
    values_->emplace_back();
    values_->back().SetExportable(value);
}

// The index counts from 0 but the message from 1: Get(2) on two values reports argument 3 missing.
// The reference is into the list, so a later Add may invalidate it.
ScriptValue& ScriptArgs::Get(size_t index) {
    if (index >= values_->size())
        throw std::out_of_range("script argument " + std::to_string(index + 1) + " missing");
    return (*values_)[index];
}

std::string ScriptArgs::GetText(size_t index) {
    const char* text = Get(index).AsText();
    return text ? text : "";
}

void ScriptArgs::PushAll(lua_State* state) const {
    // Pushed in the order added, so the last value ends on the stack top.
    for (const ScriptValue& value : *values_)
        value.Push(state);
}

void ScriptStatus::Set(lua_State* state, int statusCode) {
    code = statusCode;
    message.clear();
    // Success leaves the stack alone, since no error value was pushed.
    if (statusCode == 0) return;
    if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER) {
        size_t length = 0;
        // The text belongs to Lua and may go once the value is popped, so it is copied first, by
        // length to keep zero bytes.
        const char* chars = lua_tolstring(state, -1, &length);
        message.assign(chars, length);
    }
    // Pops the error value whatever its type, so a table raised as an error leaves an empty
    // message but a balanced stack.
    lua_pop(state, 1);
}

ScriptResult::ScriptResult() : values_(ScriptValuePool::GetInstance().Take()) {}

ScriptResult::~ScriptResult() {
    ScriptValuePool::GetInstance().GiveBack(values_);
}

void ScriptResult::AddString(const char* value) {
    values_->emplace_back();
    values_->back().SetString(value);
}

void ScriptResult::AddBool(bool value) {
    values_->emplace_back();
    values_->back().SetBool(value);
}

void ScriptResult::AddNumber(float value) {
    values_->emplace_back();
    values_->back().SetNumber(value);
}

// Passes through float, which is exact for whole numbers only up to 16777216: 16777217 arrives as
// 16777216.
void ScriptResult::AddInt(int32_t value) {
    AddNumber(float(value));
}

void ScriptResult::AddNil() {
    // Adds a default-constructed value, which keeps the nil's place among the results.
    values_->emplace_back();
}

void ScriptResult::AddExportable(ScriptExportable* value) {
    values_->emplace_back();
    values_->back().SetExportable(value);
}

void ScriptResult::AddFromStack(lua_State* state, int index) {
    values_->emplace_back();
    values_->back().ReadFromStack(state, index);
}

int ScriptResult::PushAll(lua_State* state) const {
    for (const ScriptValue& value : *values_)
        value.Push(state);
    // This count is what a C function returns to Lua as its number of results.
    return int(values_->size());
}
