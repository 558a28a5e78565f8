// A machine's frame against a bare protected call of the same empty "update", and against the 16.7 ms
// of a 60 Hz frame (the counter "frame_share" is the part of a frame one update takes); a cached
// script load against the first one, which deciphers.
#include "game/scripting/ModeStateMachine.h"
#include "support/ScriptFiles.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr char kEmptyUpdate[] = "function init() end\nfunction update(dt) end\n";

void ReportFrameShare(benchmark::State& state) {
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MachineUpdate(benchmark::State& state) {
    testsupport::ScriptFiles files;
    files.Put("update.lua", kEmptyUpdate);
    ModeStateMachine machine;
    machine.Init("update.lua");
    for (auto _ : state)
        machine.Update(0.016f);
    ReportFrameShare(state);
}
BENCHMARK(MachineUpdate);

void BarePcall(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_dostring(lua, kEmptyUpdate);
    for (auto _ : state) {
        lua_getfield(lua, LUA_GLOBALSINDEX, "update");
        lua_pushnumber(lua, 0.016);
        lua_pcall(lua, 1, LUA_MULTRET, 0);
    }
    lua_close(lua);
    ReportFrameShare(state);
}
BENCHMARK(BarePcall);

// A script of some size, so that deciphering shows.
std::string LargeScript() {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "function f" + std::to_string(i) + "(x) return x * " + std::to_string(i) + " + 1 end\n";
    return text;
}

void FirstLoad(benchmark::State& state) {
    testsupport::ScriptFiles files;
    files.Put("large.lua", LargeScript());
    for (auto _ : state) {
        files.GetCache().ResetForTest();
        LuaScript script;
        benchmark::DoNotOptimize(script.Load("large.lua"));
    }
}
BENCHMARK(FirstLoad);

void CachedLoad(benchmark::State& state) {
    testsupport::ScriptFiles files;
    files.Put("large.lua", LargeScript());
    LuaScript(nullptr).Load("large.lua");
    for (auto _ : state) {
        LuaScript script;
        benchmark::DoNotOptimize(script.Load("large.lua"));
    }
}
BENCHMARK(CachedLoad);

} // namespace
