/*
 * Loads Lua files into one state and calls their functions, keeping Lua errors inside protected
 * calls that are logged. Load registers the libraries and functions on first use, has Compile
 * leave the file's chunk on the stack, then runs it. Later calls go through CallWith, which finds
 * the function among the globals that the files left. The methods share that state and its limits
 * and bring the stack back to its former height, and a set of names keeps a repeated failure from
 * being logged again until the next outermost load.
 */
#include "game/scripting/LuaScript.h"

#include "core/files/RelativePaths.h"
#include "game/scripting/BackgroundScripts.h"
#include "game/scripting/GameScriptApi.h"
#include "game/scripting/ScriptFileReader.h"
#include "game/scripting/ScriptFileSource.h"
#include "game/scripting/ScriptLists.h"
#include "game/scripting/ScriptSandbox.h"
#include "twf/log/Log.h"

#include <lua.hpp>

#include <cstdio>
#include <stdexcept>

namespace {

// Every file compiles under this one name, so Lua's messages do not tell which file failed;
// ReportError adds fileName for that.
constexpr const char kChunkName[] = "loadFile()";
constexpr size_t kReportSize = 512;
constexpr size_t kNameBufferSize = 512;
constexpr const char kRequireFolder[] = "sample";
constexpr const char kMemoryCapNote[] = " (the script's memory cap)";
constexpr const char kMissing[] = "no such file in the data folders";
constexpr const char kDataFoldersOnly[] = " (scripts load from the data folders only)";

// Only these four are opened, so scripts have no io, os, package or debug library.
const luaL_Reg kLibraries[] = {
    {"", luaopen_base},
    {LUA_MATHLIBNAME, luaopen_math},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_STRLIBNAME, luaopen_string},
};

// A raw read: no metamethod may raise an error through the caller's frames.
void PushGlobal(lua_State* state, const char* name) {
    lua_pushstring(state, name);
    // An unknown name pushes nil rather than failing, so the stack grows by one in either case.
    lua_rawget(state, LUA_GLOBALSINDEX);
}

LuaScript& LuaScriptOf(void* context) {
    return *static_cast<LuaScript*>(context);
}

// For "ui" this tries "ui", then "ui.lua", then "sample/ui.lua", and loads the first that exists.
// When none does, or the argument is not a string, nothing is loaded and the script goes on.
void RequireFile(ScriptArgs& args, ScriptResult&, void* context) {
    if (args.Count() == 0 || args.Get(0).kind != ScriptValueKind::String) return;
    const char* name = args.Get(0).AsText();
    char candidate[kNameBufferSize];
    const char* const patterns[] = {"%s", "%s.lua"};
    ScriptFileSource& files = GetScriptFileSource();
    for (const char* pattern : patterns) {
        std::snprintf(candidate, sizeof(candidate), pattern, name);
        // A name outside the data folders is not looked for there: its load refuses it with a line.
        if (RelativePathRefusal(candidate) || files.Exists(candidate)) {
            LuaScriptOf(context).Require(candidate);
            return;
        }
    }
    std::snprintf(candidate, sizeof(candidate), "%s/%s.lua", kRequireFolder, name);
    if (files.Exists(candidate)) LuaScriptOf(context).Require(candidate);
}

// Only a first argument that is a string is written: print(5) writes nothing, and print("a", "b")
// writes just a.
void Print(ScriptArgs& args, ScriptResult&, void* context) {
    if (args.Count() == 0 || args.Get(0).kind != ScriptValueKind::String) return;
    const std::string line = LuaScriptOf(context).logPrefix + args.Get(0).AsText() + "\n";
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, line.c_str());
}

// Registered though empty, so that a script calling warning finds a function and not nil, which
// would end its call with an error.
void Warning(ScriptArgs&, ScriptResult&, void*) {}

} // namespace

LuaScript::LuaScript() : LuaScript(nullptr) {}

LuaScript::LuaScript(void* context) : functions(this, nullptr), apiContext(context) {}

void LuaScript::RegisterFunctions() {
    // Runs once per script, at its first Load. An apiContext that is still null then means no game
    // API, and setting it later adds none.
    if (functionsRegistered || !state_) return;
    for (const luaL_Reg& library : kLibraries) {
        lua_pushcfunction(state_, library.func);
        lua_pushstring(state_, library.name);
        lua_call(state_, 1, 0);
    }
    // Must come after the libraries are opened, since it works on what they defined, and before
    // the script's own print takes the place of the base library's.
    RestrictBaseLibraries(state_);
    functions.RegisterForAnyThread("require", RequireFile, this);
    functions.RegisterForAnyThread("print", Print, this);
    functions.RegisterForAnyThread("dbgprintln", Print, this);
    functions.RegisterForAnyThread("warning", Warning, this);
    if (apiContext) RegisterGameScriptApi(*this);
    functionsRegistered = true;
}

bool LuaScript::Load(const char* name) {
    if (!state_) return false;
    RegisterFunctions();
    // Only an outermost load starts the reports afresh. A require inside a running script leaves
    // them, so it cannot bring back lines already logged.
    if (!limits_.InCall()) reported_.clear();
    const int height = lua_gettop(state_);
    ScriptStatus status;
    if (Compile(name, status)) {
        // Compile's scope has ended by now, so an outermost load gets one instruction budget to
        // compile and another to run; a required file spends the budget of the call around it.
        const LuaLimits::Scope call(state_, LuaLimits::Frames::ProtectedCall);
        status.Set(state_, lua_pcall(state_, 0, 0, 0));
    }
    lua_settop(state_, height);
    if (status.code != 0) return ReportLoadFailure(name, status);
    // Set on success only: after a failed load, reports still name the former file. A file that
    // requires others ends after them, so its own name is the one that stays.
    fileName = name;
    return true;
}

// Compiles the file and drops the chunk without running it, so the script's globals stay as they
// are.
bool LuaScript::Compiles(const char* name) {
    if (!state_) return false;
    const int height = lua_gettop(state_);
    ScriptStatus status;
    Compile(name, status);
    lua_settop(state_, height);
    return status.code == 0 || ReportLoadFailure(name, status);
}

// On success the compiled chunk is left on top of the stack for the caller to run or drop. The
// name is checked before the file system is asked about it.
bool LuaScript::Compile(const char* name, ScriptStatus& status) {
    ScriptFileSource& files = GetScriptFileSource();
    std::string error;
    if (const char* why = RelativePathRefusal(name)) {
        error = std::string("refused: ") + why + kDataFoldersOnly;
    } else if (files.ReachedThroughLink(name)) {
        error = std::string("refused: a symbolic link") + kDataFoldersOnly;
    } else if (!files.Exists(name)) {
        error = kMissing; // before the engine's file system logs its own line for it
    } else {
        // lua_load pulls the file through this reader piece by piece, so the reader has to live
        // until that call returns.
        ScriptFileReader reader(files.Open(name), name, files.GetCache());
        if (reader.Prepare(error)) {
            const LuaLimits::Scope call(state_, LuaLimits::Frames::ProtectedCall);
            status.Set(state_, lua_load(state_, ScriptFileReader::Read, &reader, kChunkName));
            return status.code == 0;
        }
    }
    // Reached by the refusals, a missing file and a failed Prepare, none of which got as far as
    // Lua and so left no status.
    status.code = LUA_ERRFILE;
    status.message = error;
    return false;
}

// Returns false in every case, so callers can return its result directly. A thread asked to end
// logs nothing, since its stop shows up as an error too.
bool LuaScript::ReportLoadFailure(const char* name, const ScriptStatus& status) {
    CollectAfterMemoryError(status.code);
    if (!BackgroundScripts::StopRequested())
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Error, "[Script] Cannot load %s: %s%s\n", name,
                  status.message.c_str(), status.code == LUA_ERRMEM ? kMemoryCapNote : "");
    return false;
}

void LuaScript::Require(const char* name) {
    // Nothing remembers which files have been loaded, so two files that require each other would
    // load one another without end; the depth limit stops them.
    if (requireDepth_ >= kMaxRequireDepth)
        throw std::length_error(std::string("require of ") + name + ": files nested deeper than " +
                                std::to_string(kMaxRequireDepth));
    ++requireDepth_;
    // The result is not passed on: a required file that fails is logged, and the script that asked
    // for it continues.
    Load(name);
    --requireDepth_;
}

void LuaScript::ReportRefusedCall(const char* function) {
    // The prefix keeps this entry apart from the one CallWith makes when a function of the same
    // name fails.
    if (FirstReport(std::string("refused ") + function))
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Error, "[Script] %s refused off the main thread\n",
                  function);
}

// The collector runs as memory grows, and the cap may come first: what the failed call left behind
// goes now, so that the next call has room.
void LuaScript::CollectAfterMemoryError(int code) {
    if (code == LUA_ERRMEM) lua_gc(state_, LUA_GCCOLLECT, 0);
}

bool LuaScript::FirstReport(const std::string& subject) {
    return reported_.insert(subject).second;
}

void LuaScript::Call(const char* function, const ScriptArgs& args) {
    CallWith(function, &args);
}

void LuaScript::Call(const char* function) {
    CallWith(function, nullptr);
}

void LuaScript::CallWith(const char* function, const ScriptArgs* args) {
    if (!state_) return;
    ScriptResult result;
    result.Clear();
    const int height = lua_gettop(state_);
    // A function the script does not define comes back as nil, and the protected call then reports
    // the attempt to call it.
    PushGlobal(state_, function);
    if (args) args->PushAll(state_);
    {
        const LuaLimits::Scope call(state_, LuaLimits::Frames::ProtectedCall);
        result.status.Set(state_, lua_pcall(state_, args ? int(args->Count()) : 0, LUA_MULTRET, 0));
    }
    if (result.status.code != 0) {
        // The stack is cut back before the collection, so that what the failed call left there can
        // be freed.
        lua_settop(state_, height);
        CollectAfterMemoryError(result.status.code);
        // An update that fails in every frame is logged once. The name is recorded even when the
        // thread is ending and nothing is written.
        if (FirstReport(function) && !BackgroundScripts::StopRequested())
            ReportError(function, args != nullptr, result.status);
        return;
    }
    for (int index = height + 1; index <= lua_gettop(state_); ++index)
        result.AddFromStack(state_, index);
    lua_settop(state_, height);
}

// The report is cut to fit kReportSize, so a long message can push the script's name out of it.
void LuaScript::ReportError(const char* function, bool withArguments, const ScriptStatus& status) {
    char report[kReportSize];
    std::snprintf(report, sizeof(report),
                  withArguments ? "[Script] Error calling %s(...): %s%s\nin script %s"
                                : "[Script] Error calling %s(): %s%s\nin script %s",
                  function, status.message.c_str(), status.code == LUA_ERRMEM ? kMemoryCapNote : "",
                  fileName.c_str());
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Error, "%s\n", report);
    lua_Debug frame;
    for (int level = 0; lua_getstack(state_, level, &frame); ++level) {
        lua_getinfo(state_, "Sln", &frame);
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Error, "  %s:%d %s\n", frame.short_src,
                  frame.currentline, frame.name ? frame.name : "?");
    }
}

ScriptValue LuaScript::ReadGlobal(const char* name) {
    ScriptValue value;
    if (!state_) return value;
    PushGlobal(state_, name);
    value.ReadFromStack(state_, -1);
    lua_pop(state_, 1);
    return value;
}

// Raw like PushGlobal, so a __newindex on the globals is not run; lua_rawset pops both the name
// and the value.
void LuaScript::WriteGlobal(const char* name, const ScriptValue& value) {
    if (!state_) return;
    lua_pushstring(state_, name);
    value.Push(state_);
    lua_rawset(state_, LUA_GLOBALSINDEX);
}
