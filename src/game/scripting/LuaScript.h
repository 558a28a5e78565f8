#pragma once

#include "game/scripting/LuaState.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptValue.h"

#include <string>

class ScriptArgs;

// One script's private Lua state: the base, math, table and string libraries, the host functions
// and what its owner registers. Script errors are reported and swallowed here.
class LuaScript : public LuaState {
public:
    LuaScript();
    // The context of the game script API (the gameplay scripts').
    explicit LuaScript(void* apiContext);

    void RegisterFunctions();
    // Runs a script file's source text in this state; false, logged, when it is missing, cannot be
    // deciphered, does not compile or raises an error (fileName then stays).
    bool Load(const char* fileName);
    void Call(const char* function, const ScriptArgs& args);
    void Call(const char* function);

    ScriptValue ReadGlobal(const char* name);
    void WriteGlobal(const char* name, const ScriptValue& value);

    ScriptFunctionRegistry& GetFunctions() { return functions; }

    ScriptFunctionRegistry functions;
    bool functionsRegistered = false;
    void* apiContext;
    std::string logPrefix;
    std::string fileName;

private:
    void CallWith(const char* function, const ScriptArgs* args);
    void ReportError(const char* function, bool withArguments, const std::string& message);
};
