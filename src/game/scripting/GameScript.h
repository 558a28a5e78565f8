#pragma once

#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptValue.h"

#include <map>
#include <string>

class ScriptApi;

// A gameplay state's script: "initialize", "update" and "finalize", and the variables it registers,
// which keep their values when another file replaces the script.
class GameScript {
public:
    explicit GameScript(ScriptApi& api);
    ~GameScript();
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // Loads (or replaces) the script and calls "initialize". A file that does not compile leaves the
    // running script as it was; one that fails as it runs keeps the variables, without "initialize".
    void Init(const std::string& fileName);
    // Calls "update" once a file has loaded.
    void Update(float dt);

    LuaScript& GetScript() { return script; }
    std::map<std::string, ScriptValue>& GetVariables() { return variables; }

private:
    void CaptureVariables();

    LuaScript script;
    std::map<std::string, ScriptValue> variables;
    bool apiRegistered = false;
    bool initialized = false;
};
