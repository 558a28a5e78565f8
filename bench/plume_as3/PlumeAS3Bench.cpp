// 10^5 calls of a method with 0 to 8 arguments from an ActionScript 3 loop (calls/s and the player's
// allocations per call, which should be 0), against the same loop in ActionScript 2 and in Lua 5.1.
#include "plume/FunctionCall.h"
#include "plume/as2/ActionBuffer.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/AbcDef.h"
#include "plume/base/Allocation.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "swf/AbcAssembler.h"
#include "swf/ActionAssembler.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdlib>
#include <string>

namespace {

constexpr int kRounds = 100000;
constexpr int kMaxArguments = 8;

long allocations = 0;

void* countingAllocate(size_t bytes) {
    ++allocations;
    return std::malloc(bytes);
}

void countingFree(void* block) {
    std::free(block);
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Method 0 takes `arguments` parameters and returns; method 1 calls it kRounds times on this.f.
std::string as3Loop(int arguments) {
    std::string params;
    for (int i = 0; i < arguments; ++i)
        params += std::string(i ? "," : "") + "*";
    return "method callee" + (arguments ? " params=" + params : std::string()) +
           " locals=" + std::to_string(arguments + 1) + " stack=1\nreturnvoid\nend\n" +
           "method loop locals=2\npushbyte 0\nsetlocal_1\nL:\ngetlocal_0\n" +
           repeated("pushbyte 1\n", arguments) + "callpropvoid f " + std::to_string(arguments) +
           "\ninclocal_i 1\ngetlocal_1\npushint " + std::to_string(kRounds) +
           "\niflt L\nreturnvoid\nend\nscript init=loop\nend\n";
}

class Tables {
public:
    Tables() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~Tables() {
        plume::clearNatives();
        plume::clearStandardMembers();
    }
};

void as3Calls(benchmark::State& state) {
    const int arguments = int(state.range(0));
    Tables tables;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    const std::string bytes = swf::assembleAbc(as3Loop(arguments));
    plume::smart_ptr<plume::abc_def> block(new plume::abc_def(player.get(), plume::String("bench")));
    if (!block->read(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()))) {
        state.SkipWithError("the block was refused");
        return;
    }
    plume::smart_ptr<plume::ASObject> self(new plume::ASObject(player.get()));
    self->setMember(plume::String("f"),
                    plume::ASValue(static_cast<plume::ASObject*>(block->methods[0].get())));
    plume::ASEnvironment env(player.get());
    plume::ASValue result;
    const plume::ASValue thisValue(self.get());
    plume::FunctionCall call;
    call.result = &result;
    call.thisPtr = self.get();
    call.thisValue = &thisValue;
    call.env = &env;
    plume::AS3Function* loop = block->methods[1].get();
    (*loop)(call); // warms the interned names up
    plume::setAllocationHooks(&countingAllocate, &countingFree);
    allocations = 0;
    for (auto _ : state)
        (*loop)(call);
    plume::setAllocationHooks(nullptr, nullptr);
    state.counters["allocationsPerCall"] =
        benchmark::Counter(double(allocations) / double(state.iterations() * kRounds));
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(as3Calls)->DenseRange(0, kMaxArguments)->ArgName("arguments")->Unit(benchmark::kMillisecond);

void as2Calls(benchmark::State& state) {
    const int arguments = int(state.range(0));
    Tables tables;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASObject> target(new plume::ASObject(player.get()));
    target->setMember(plume::String("o"), plume::ASValue(new plume::ASObject(player.get())));
    plume::ASEnvironment env(player.get());
    env.setTarget(target.get());
    std::string params;
    for (int i = 0; i < arguments; ++i)
        params += std::string(i ? ", " : "") + "a" + std::to_string(i);
    const std::string bytes =
        swf::assemble("function f(" + params +
                      ") { }\n"
                      "push \"o\"; getvariable; push \"f\", \"f\"; getvariable; setmember\n"
                      "push \"i\", 0; setvariable\n"
                      "loop: " +
                      repeated("push 1; ", arguments) + "push " + std::to_string(arguments) +
                      ", \"o\"; getvariable; push \"f\"; callmethod; pop\n"
                      "push \"i\", \"i\"; getvariable; increment; setvariable\n"
                      "push \"i\"; getvariable; push " +
                      std::to_string(kRounds) + "; less2; if loop\n");
    plume::ActionBuffer buffer;
    buffer.assign(bytes.data(), int32_t(bytes.size()));
    for (auto _ : state)
        buffer.execute(&env);
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(as2Calls)->DenseRange(0, kMaxArguments)->ArgName("arguments")->Unit(benchmark::kMillisecond);

void luaCalls(benchmark::State& state) {
    const int arguments = int(state.range(0));
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    std::string params, values;
    for (int i = 0; i < arguments; ++i) {
        params += std::string(i ? ", " : "") + "a" + std::to_string(i);
        values += ", 1";
    }
    const std::string source = "o = {}\nfunction o.f(self" + std::string(arguments ? ", " : "") + params +
                               ") end\nfunction run()\n  for i = 1, " + std::to_string(kRounds) +
                               " do\n    o.f(o" + values + ")\n  end\nend\n";
    luaL_dostring(lua, source.c_str());
    for (auto _ : state) {
        lua_getglobal(lua, "run");
        lua_call(lua, 0, 0);
    }
    lua_close(lua);
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(luaCalls)->DenseRange(0, kMaxArguments)->ArgName("arguments")->Unit(benchmark::kMillisecond);

} // namespace
