#include "game/scripting/LuaLimits.h"

#include "core/memory/LibraryHooks.h"
#include "game/scripting/BackgroundScripts.h"

#include <lua.hpp>

lua_State* LuaLimits::Open() {
    main_ = lua_newstate(Allocate, this);
    if (main_) lua_sethook(main_, CountInstructions, LUA_MASKCOUNT, kHookInterval);
    return main_;
}

LuaLimits& LuaLimits::Of(lua_State* state) {
    void* limits = nullptr;
    lua_getallocf(state, &limits);
    return *static_cast<LuaLimits*>(limits);
}

// Lua 5.1 gives 0 as the old size of a new block, and never asks for a shrink that may fail.
void* LuaLimits::Allocate(void* data, void* block, size_t oldSize, size_t newSize) {
    LuaLimits& limits = *static_cast<LuaLimits*>(data);
    const size_t after = limits.used_ - oldSize + newSize;
    if (newSize > oldSize && after > kMemoryCap && limits.errorsCaught_) return nullptr;
    void* result = LuaAlloc(nullptr, block, oldSize, newSize);
    if (result || newSize == 0) limits.used_ = after;
    return result;
}

namespace {

// The script's line: the running function's, or its caller's when a library function in C spends.
int ScriptLevel(lua_State* state) {
    lua_Debug frame;
    const bool inC =
        lua_getstack(state, 0, &frame) && lua_getinfo(state, "S", &frame) && frame.what[0] == 'C';
    return inC ? 1 : 0;
}

} // namespace

void LuaLimits::CountInstructions(lua_State* state, lua_Debug*) {
    Spend(state, lua_gethookcount(state));
}

void LuaLimits::Spend(lua_State* state, int64_t instructions) {
    LuaLimits& limits = Of(state);
    if (!limits.errorsCaught_) return;
    limits.spent_ += instructions;
    const bool stopped = BackgroundScripts::StopRequested();
    if (!stopped && limits.spent_ < kInstructionBudget) return;
    // From here every instruction raises the error again, in this coroutine and in the main one.
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, 1);
    if (state != limits.main_) lua_sethook(limits.main_, CountInstructions, LUA_MASKCOUNT, 1);
    luaL_where(state, ScriptLevel(state));
    if (stopped)
        lua_pushliteral(state, "stopped: its thread is ending");
    else
        lua_pushfstring(state, "instruction budget of %d spent", int(kInstructionBudget));
    lua_concat(state, 2);
    lua_error(state);
}

void LuaLimits::StartBudget() {
    spent_ = 0;
    lua_sethook(main_, CountInstructions, LUA_MASKCOUNT, kHookInterval);
}

LuaLimits::Scope::Scope(lua_State* state, Frames frames)
    : limits_(Of(state)), errorsCaught_(limits_.errorsCaught_), call_(frames == Frames::ProtectedCall) {
    limits_.errorsCaught_ = call_;
    if (call_ && limits_.callDepth_++ == 0) limits_.StartBudget();
}

LuaLimits::Scope::~Scope() {
    if (call_) --limits_.callDepth_;
    limits_.errorsCaught_ = errorsCaught_;
}
