#pragma once

struct lua_State;
class ScriptFunctionRegistry;

// A game class whose objects reach scripts as object values: a table with "_this" pointing at the
// object and a metatable shared by the class ("sfc_vftable_" and the class name).
class ScriptClass {
public:
    virtual const char* GetScriptClassName() const = 0;
    // Called once per class and Lua state while the class's method table is on the stack top.
    virtual void ExportScriptMethods(ScriptFunctionRegistry& registry) = 0;

protected:
    ~ScriptClass() = default;
};

// Pushes the object's table, making the class's metatable on its first use in the state.
void PushScriptObject(lua_State* state, ScriptClass* object);
