#pragma once

struct lua_State;
class LuaScript;
class ScriptArgs;
class ScriptResult;

// Every C function a script calls: its arguments, its results (returned in the order added) and the
// context given at registration.
using ScriptFunction = void (*)(ScriptArgs& args, ScriptResult& result, void* context);

// Makes globals of the owner's state that call C functions through the one trampoline.
class ScriptFunctionRegistry {
public:
    ScriptFunctionRegistry(LuaScript* owner, lua_State* registryState)
        : owner_(owner), registryState_(registryState) {}
    virtual ~ScriptFunctionRegistry() = default;

    // Replaces the global `name`; nothing without an owner. The game's API acts on what the main
    // thread owns: a call from a script on a background thread is refused with a Lua error.
    void Register(const char* name, ScriptFunction function, void* context);
    // The same for a function that touches only its script or machine, or nothing that changes.
    void RegisterForAnyThread(const char* name, ScriptFunction function, void* context);

    lua_State* GetRegistryState() const { return registryState_; }

private:
    LuaScript* owner_;
    lua_State* registryState_;
};
