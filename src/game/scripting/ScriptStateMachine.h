#pragma once

#include "game/scripting/LuaScript.h"
#include "game/scripting/PersistedStateValues.h"

#include <cstdint>
#include <map>
#include <string>

// The base of every script-driven machine: its own script with the host functions and twelve shared
// API functions, the derived machine's API after them, and the machine's life forwarded to the
// script's "init", "update", "event", "save" and "restore".
class ScriptStateMachine {
public:
    ScriptStateMachine() = default;
    virtual ~ScriptStateMachine() = default;
    ScriptStateMachine(const ScriptStateMachine&) = delete;
    ScriptStateMachine& operator=(const ScriptStateMachine&) = delete;

    // Loads the file (a failure leaves what the state held) and calls "init".
    void Init(const std::string& fileName);
    void Update(float dt);
    void SendEvent(const std::string& category, const std::string& name, const std::string& text);
    void SendEvent(const std::string& category, const std::string& name);
    void SendEvent(const std::string& category, const std::string& name, float value);
    void Save();
    void Restore();

    LuaScript& GetScript() { return script; }
    int32_t GetCurrentState() const { return currentState; }
    void SetCurrentState(int32_t state) { currentState = state; }
    std::map<std::string, PersistedStateValues>& GetPersistedValues() { return persistedValues; }

protected:
    virtual void RegisterApi() {}
    virtual void OnUpdate(float) {}
    virtual void OnSave() {}
    virtual void OnRestore() {}

    LuaScript script;
    bool apiRegistered = false;
    std::map<std::string, PersistedStateValues> persistedValues;
    int32_t currentState = 0;

private:
    void RegisterBaseApi();
};
