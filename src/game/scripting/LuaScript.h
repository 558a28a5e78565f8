#pragma once

#include "game/scripting/LuaState.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptValue.h"

#include <set>
#include <string>

class ScriptArgs;
class ScriptStatus;

// One script's private Lua state: the base, math, table and string libraries, the host functions
// and what its owner registers. Script errors are reported and swallowed here, each failing callback
// once.
class LuaScript : public LuaState {
public:
    // A file required by a file required by ... this many: deeper is an error of the require, so a
    // file that requires itself stops long before Lua's limit of 200 nested C calls.
    static constexpr int kMaxRequireDepth = 16;

    LuaScript();
    // The context of the game script API (the gameplay scripts').
    explicit LuaScript(void* apiContext);

    void RegisterFunctions();
    // Runs a script file's source text in this state; false, logged, when its name leaves the data
    // folders (absolute, "..", through a symbolic link), it is missing, cannot be deciphered, does not
    // compile or raises an error (fileName then stays).
    bool Load(const char* fileName);
    // Whether Load would get as far as running the file, which it does not: false, logged as Load
    // logs it, when it would not.
    bool Compiles(const char* fileName);
    void Call(const char* function, const ScriptArgs& args);
    void Call(const char* function);

    ScriptValue ReadGlobal(const char* name);
    void WriteGlobal(const char* name, const ScriptValue& value);

    ScriptFunctionRegistry& GetFunctions() { return functions; }

    // Loads a file for "require" of the script; throws (an error of that call) past the depth cap.
    void Require(const char* fileName);
    // A game API function called from a background thread: logged once per name.
    void ReportRefusedCall(const char* function);

    ScriptFunctionRegistry functions;
    bool functionsRegistered = false;
    void* apiContext;
    std::string logPrefix;
    std::string fileName;

private:
    // The file's chunk compiled onto the stack; false with the status when it is not.
    bool Compile(const char* name, ScriptStatus& status);
    // Logs why the file does not load; false.
    bool ReportLoadFailure(const char* name, const ScriptStatus& status);
    void CallWith(const char* function, const ScriptArgs* args);
    void ReportError(const char* function, bool withArguments, const ScriptStatus& status);
    void CollectAfterMemoryError(int code);
    // True the first time a subject is reported since the owner loaded a file.
    bool FirstReport(const std::string& subject);

    int requireDepth_ = 0;
    std::set<std::string> reported_;
};
