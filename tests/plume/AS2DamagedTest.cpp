#include "AS2Fixture.h"
#include "FastScriptClock.h"

#include "plume/base/String.h"

namespace {

class AS2DamagedTest : public plumetest::AS2Test {
protected:
    void runBytes(const std::string& bytes) {
        buffers.emplace_back();
        buffers.back().assign(bytes.data(), int32_t(bytes.size()));
        buffers.back().execute(&env);
    }
};

// Every code alone on an empty stack, with no operands, then with its record cut inside its operands.
TEST_F(AS2DamagedTest, EveryActionOnAnEmptyStackEndsTheRunWithoutHarm) {
    for (int code = 1; code < 256; ++code) {
        const std::string op = "op " + std::to_string(code);
        runBytes(swf::assemble(op + "; " + op));
        if (code >= 0x80) {
            const std::string whole = swf::assemble(op + " 0700000000");
            runBytes(whole.substr(0, whole.size() - 4));
        }
        EXPECT_EQ(env.localRegisters().size(), 0) << code;
        env.dropTo(0);
    }
    // Plain code still runs afterwards.
    run(R"(push "after", 1; setvariable)");
    EXPECT_EQ(variable("after").toNumber(), 1);
}

TEST_F(AS2DamagedTest, MissingOperandsReadAsUndefinedBelowThoseThere) {
    run(R"(push "x"; setvariable)");
    // SetVariable found one value: "x" is the value, the name is the undefined below it.
    EXPECT_TRUE(variable("x").isUndefined());
    EXPECT_EQ(env.stackSize(), 0);
    run(R"(push "hello", 2; stringextract; push "r"; stackswap; setvariable)");
    EXPECT_STREQ(variable("r").toString(), "");
}

TEST_F(AS2DamagedTest, HugeCountsTakeOnlyTheValuesThatAreThere) {
    run(R"(push 1, 2, 2000000000, "seen"; callfunction; pop
           push "a", 7, 2000000000; initarray; setvariable
           push "o", 2000000000; initobject; setvariable
           push 2000000000, "Array"; newobject; pop
           push 1, 2000000000, 0; initobject; push "m"; callmethod; pop)");
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    EXPECT_EQ(plumetest::seenCalls()[0].size(), 2u);
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2DamagedTest, AFunctionWhoseBodyRunsPastTheBufferStopsAtItsEnd) {
    // A DefineFunction named f that claims 60000 bytes of body, then is called from a second buffer.
    run("op 0x9B 6600000060EA; push true");
    run(R"(push 0, "f"; callfunction; pop; push "after", 1; setvariable)");
    EXPECT_EQ(variable("after").toNumber(), 1);
}

} // namespace

namespace {

TEST_F(AS2DamagedTest, AStringCutByTheEndOfTheBufferIsPushedButNotRewritten) {
    // A one-byte text whose terminator the buffer no longer holds.
    const std::string whole = swf::assemble(R"(push "x")");
    const std::string cut = whole.substr(0, whole.size() - 2);
    runBytes(cut);
    ASSERT_EQ(env.stackSize(), 1);
    EXPECT_STREQ(env.top(0).toString(), "x");
    EXPECT_EQ(buffers.back().data()[3], 0);
}

} // namespace

namespace {

TEST_F(AS2DamagedTest, AnEndlessLoopIsStoppedWhenTheScriptRunsOutOfTime) {
    {
        const plumetest::FastScriptClock clock;
        run(R"(function spin() { loop: jump loop }
               top: push 0, "spin"; callfunction; pop; jump top)");
    }
    EXPECT_EQ(logged(),
              std::vector<std::string>{"error: a script of the movie '(unnamed)' ran longer than 15000 "
                                       "ms and is stopped; the movie's scripts no longer run\n"});
    EXPECT_EQ(env.stackSize(), 0) << "what the stopped script worked on went";
    // No script of its movie runs again; another movie's has its own time.
    run(R"(push "after", 1; setvariable)");
    EXPECT_TRUE(variable("after").isUndefined());
    const plume::smart_ptr<plume::Player> other(new plume::Player);
    const plume::smart_ptr<plume::ASObject> otherTarget(new plume::ASObject(other.get()));
    plume::ASEnvironment otherEnv(other.get());
    otherEnv.setTarget(otherTarget.get());
    load(R"(push "after", 1; setvariable)").execute(&otherEnv);
    EXPECT_EQ(otherEnv.getVariable(plume::String("after"), plume::WithStack()).toNumber(), 1);
    EXPECT_EQ(logged().size(), 1u);
}

} // namespace
