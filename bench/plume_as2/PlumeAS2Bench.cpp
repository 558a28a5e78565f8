// 10^6 rounds of a string literal push, a GetMember and a native CallMethod in the ActionScript 2
// interpreter: on a fresh buffer (the first run rewrites its literals) and on one that ran before;
// against the same loop in Lua 5.1 with a C function.
#include "common/FloorRatio.h"
#include "common/LuaLoop.h"
#include "plume/FunctionCall.h"
#include "plume/as2/ActionBuffer.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "swf/ActionAssembler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Goes into both scripts as text and multiplies the iteration counts in the item rates, so a
// change here keeps the AS2 and Lua loops the same length.
constexpr int kRounds = 1000000;

// Both natives bump this one counter, and the benchmarks hand it to DoNotOptimize, so each call
// has an effect that has to be kept.
int calls = 0;

void countingNative(const plume::FunctionCall&) {
    ++calls;
}

int countingLua(lua_State*) {
    ++calls;
    // Zero is the number of results left on the Lua stack.
    return 0;
}

const std::string& loopBytes() {
    // The counter is raised before it is tested, so the body runs for i = 0 up to kRounds - 1,
    // exactly kRounds times. For callmethod the stack holds, from the bottom, the argument count
    // 0, the object and the method name. Each pop drops a result, which keeps the stack level from
    // round to round.
    static const std::string bytes = swf::assemble(R"(
        push "i", 0; setvariable
        loop:
        push "o"; getvariable; push "k"; getmember; pop
        push 0, "o"; getvariable; push "nat"; callmethod; pop
        push "i", "i"; getvariable; increment; setvariable
        push "i"; getvariable; push )" + std::to_string(kRounds) +
                                                   R"(; less2; if loop
    )");
    return bytes;
}

class Script {
public:
    Script() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        plume::ASObject* o = new plume::ASObject(player.get());
        o->setMember(plume::String("k"), plume::ASValue(1.0));
        plume::ASValue native;
        native.setCppFunction(&countingNative);
        o->setMember(plume::String("nat"), native);
        target->setMember(plume::String("o"), plume::ASValue(o));
        env.setTarget(target.get());
    }
    ~Script() {
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    // Has to stay the first member: target and env are built from it, and members are initialised
    // in the order they are declared, before the constructor body uses them.
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::smart_ptr<plume::ASObject> target{new plume::ASObject(player.get())};
    plume::ASEnvironment env{player.get()};
};

void as2Loop(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    Script script;
    plume::ActionBuffer buffer;
    buffer.assign(loopBytes().data(), int32_t(loopBytes().size()));
    for (auto _ : state) {
        // A new buffer for every iteration brings back the literals as assembled, and the pause
        // keeps that copy out of the time. With firstRun at 0 the buffer assigned above serves all
        // iterations.
        if (fresh) {
            state.PauseTiming();
            buffer = plume::ActionBuffer();
            buffer.assign(loopBytes().data(), int32_t(loopBytes().size()));
            state.ResumeTiming();
        }
        buffer.execute(&script.env);
    }
    benchmark::DoNotOptimize(calls);
    // An item is one round of the loop, that is one member read plus one native call, not one
    // bytecode instruction.
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(as2Loop)->Arg(1)->Arg(0)->ArgName("firstRun")->Unit(benchmark::kMillisecond);

// The same loop in Lua 5.1.
std::string luaSource() {
    // The for loop includes its upper bound, so 1 to kRounds gives as many rounds as the AS2 loop.
    // The object is passed to nat by hand, where callmethod takes it from the stack as the object
    // called on.
    return "o = {k = 1, nat = nat}\n"
           "function run()\n"
           "  for i = 1, " +
           std::to_string(kRounds) +
           " do\n"
           "    local v = o['k']\n"
           "    o.nat(o)\n"
           "  end\n"
           "end\n";
}

void luaLoop(benchmark::State& state) {
    benchsupport::LuaLoop lua(luaSource(), "nat", &countingLua);
    for (auto _ : state)
        lua.run();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(luaLoop)->Unit(benchmark::kMillisecond);

// Both loops in turn, on a buffer that ran before: the ratio is what the interpreter costs over Lua.
void as2AgainstLua(benchmark::State& state) {
    Script script;
    plume::ActionBuffer buffer;
    buffer.assign(loopBytes().data(), int32_t(loopBytes().size()));
    // One run ahead of the comparison, so that the measured runs all meet literals that are
    // already rewritten.
    buffer.execute(&script.env);
    benchsupport::LuaLoop lua(luaSource(), "nat", &countingLua);
    benchsupport::compareWithFloor(
        state, [&] { buffer.execute(&script.env); }, [&] { lua.run(); });
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(as2AgainstLua)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
