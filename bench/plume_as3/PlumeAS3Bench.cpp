// 10^5 calls of a method with 0 to 8 arguments from an ActionScript 3 loop (calls/s and the player's
// allocations per call, which should be 0), against the same loop in ActionScript 2 and in Lua 5.1.
#include "common/FloorRatio.h"
#include "common/LuaLoop.h"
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

#include <cstdlib>
#include <string>

namespace {

constexpr int kRounds = 100000;
constexpr int kMaxArguments = 8;

// Counts allocations made, not blocks alive: countingFree leaves it as it is. as3Calls sets it to
// zero right before its timed loop.
long allocations = 0;

void* countingAllocate(size_t bytes) {
    ++allocations;
    // A null from malloc is passed on as it is, and the attempt has been counted by then.
    return std::malloc(bytes);
}

void countingFree(void* block) {
    std::free(block);
}

// A count of zero gives an empty string, which is how the scripts for no arguments come out
// without any argument pushes.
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
    // With two arguments the callee gets params=*,* and three locals, since local 0 holds the
    // receiver. With none the params clause is left out altogether. The loop keeps its counter in
    // local 1 and raises it before iflt compares it, so the body runs kRounds times. Each round
    // pushes the receiver, then the arguments, then calls f with their count.
    return "method callee" + (arguments ? " params=" + params : std::string()) +
           " locals=" + std::to_string(arguments + 1) + " stack=1\nreturnvoid\nend\n" +
           "method loop locals=2\npushbyte 0\nsetlocal_1\nL:\ngetlocal_0\n" +
           repeated("pushbyte 1\n", arguments) + "callpropvoid f " + std::to_string(arguments) +
           "\ninclocal_i 1\ngetlocal_1\npushint " + std::to_string(kRounds) +
           "\niflt L\nreturnvoid\nend\nscript init=loop\nend\n";
}

// Ties the global member tables to a scope. Declare it ahead of the player and the objects, so
// that it is built before them and, as destruction goes in reverse, cleared after them.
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

// The loop of as3Loop(arguments) ready to run: `run` does the rounds.
class AS3Loop {
public:
    explicit AS3Loop(int arguments) {
        const std::string bytes = swf::assembleAbc(as3Loop(arguments));
        // A refused block leaves loop_ null. The caller must ask ready() before run(), which
        // dereferences loop_ without a check.
        if (!block_->read(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()))) return;
        // Puts method 0 under the name that callpropvoid looks up on the receiver, so the loop in
        // method 1 reaches the callee through self_.
        self_->setMember(plume::String("f"),
                         plume::ASValue(static_cast<plume::ASObject*>(block_->methods[0].get())));
        thisValue_ = plume::ASValue(self_.get());
        // From here on call_ holds the addresses of result_, thisValue_ and env_, which are
        // members of this same object. A copied or moved AS3Loop would still point into the old
        // one, so it has to stay where it was built.
        call_.result = &result_;
        call_.thisPtr = self_.get();
        call_.thisValue = &thisValue_;
        call_.env = &env_;
        loop_ = block_->methods[1].get();
        run(); // warms the interned names up
    }
    bool ready() const { return loop_ != nullptr; }
    // Reuses the call set up once in the constructor, so preparing the FunctionCall is no part of
    // a measured run.
    void run() { (*loop_)(call_); }

private:
    // First, so that the tables exist before the player is made and are cleared after the other
    // members are gone.
    Tables tables_;
    plume::smart_ptr<plume::Player> player_{new plume::Player};
    plume::smart_ptr<plume::abc_def> block_{new plume::abc_def(player_.get(), plume::String("bench"))};
    plume::smart_ptr<plume::ASObject> self_{new plume::ASObject(player_.get())};
    plume::ASEnvironment env_{player_.get()};
    plume::ASValue result_;
    plume::ASValue thisValue_;
    plume::FunctionCall call_;
    // Borrowed from block_, which has to live as long as this pointer is used.
    plume::AS3Function* loop_ = nullptr;
};

void as3Calls(benchmark::State& state) {
    AS3Loop loop(int(state.range(0)));
    if (!loop.ready()) {
        state.SkipWithError("the block was refused");
        return;
    }
    // Set after the loop object has been built and has run once, so allocations of the set-up and
    // of the first run stay out of the count.
    plume::setAllocationHooks(&countingAllocate, &countingFree);
    allocations = 0;
    for (auto _ : state)
        loop.run();
    // Taken out straight after the timed loop, before the counter is read and the loop object is
    // destroyed.
    plume::setAllocationHooks(nullptr, nullptr);
    // Divides by calls, not by iterations: 300,000 allocations in 3 iterations of 100,000 calls
    // would show as 1.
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
    // The script finds this object by the name o on the target and stores its function f there as
    // a member.
    target->setMember(plume::String("o"), plume::ASValue(new plume::ASObject(player.get())));
    plume::ASEnvironment env(player.get());
    env.setTarget(target.get());
    std::string params;
    for (int i = 0; i < arguments; ++i)
        params += std::string(i ? ", " : "") + "a" + std::to_string(i);
    // Defining f and storing it on o happens once per execute, ahead of the kRounds calls, and is
    // timed with them. With two arguments a round pushes 1, 1, then the count 2, the object and
    // the name f. The counter is raised before the test, as in the AS3 loop.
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

// The same loop in Lua 5.1.
std::string luaSource(int arguments) {
    // The two lists place their commas differently: params gets its leading comma further down,
    // while each value brings its own because it follows the object. Two arguments give function
    // o.f(self, a0, a1) and the call o.f(o, 1, 1).
    std::string params, values;
    for (int i = 0; i < arguments; ++i) {
        params += std::string(i ? ", " : "") + "a" + std::to_string(i);
        values += ", 1";
    }
    return "o = {}\nfunction o.f(self" + std::string(arguments ? ", " : "") + params +
           ") end\nfunction run()\n  for i = 1, " + std::to_string(kRounds) + " do\n    o.f(o" + values +
           ")\n  end\nend\n";
}

void luaCalls(benchmark::State& state) {
    // The callee is a Lua function defined in the source itself, so no C function is handed over
    // here.
    benchsupport::LuaLoop lua(luaSource(int(state.range(0))));
    for (auto _ : state)
        lua.run();
    state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(luaCalls)->DenseRange(0, kMaxArguments)->ArgName("arguments")->Unit(benchmark::kMillisecond);

// Both loops in turn: the ratio is what an ActionScript 3 method call costs over Lua's.
void as3AgainstLua(benchmark::State& state) {
    AS3Loop loop(int(state.range(0)));
    benchsupport::LuaLoop lua(luaSource(int(state.range(0))));
    // Has to come before the comparison, whose first lambda would otherwise call through a null
    // loop_.
    if (!loop.ready()) {
        state.SkipWithError("the block was refused");
        return;
    }
    benchsupport::compareWithFloor(
        state, [&] { loop.run(); }, [&] { lua.run(); });
}
// The step of 4 gives three runs, with 0, 4 and 8 arguments.
BENCHMARK(as3AgainstLua)
    ->DenseRange(0, kMaxArguments, 4)
    ->ArgName("arguments")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
