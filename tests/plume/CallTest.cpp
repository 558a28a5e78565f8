/*
 * Checks how script calls reach native functions: through call_method, by member name, through a
 * function's own call method, and from onEvent. The native recordCall is the shared probe: it
 * copies what it was given into seen and answers 42, and the tests compare both. Arguments lie on
 * the environment's stack with the first nearest the top, and a call is told the index of that
 * first one. The last two tests cover the environment's value stack and its local variables
 * without a player.
 */
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"

#include "support/PlumeCountingHooks.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::ASValue;
using plume::String;
using Line = testsupport::PlumeRecordingHost::Line;

// What the last call of `recordCall` saw.
struct Seen {
    plume::ASObject* thisPtr = nullptr;
    std::vector<double> args;
    std::string name;
} seen;

void recordCall(const plume::FunctionCall& call) {
    seen.thisPtr = call.thisPtr;
    // The struct outlives each call, so the arguments of an earlier call have to go first.
    seen.args.clear();
    for (int i = 0; i < call.nargs; ++i)
        seen.args.push_back(call.arg(i).toNumber());
    seen.name = call.name;
    call.result->setNumber(42);
}

class PlumeCallTest : public ::testing::Test {
protected:
    PlumeCallTest() { plume::buildBuiltinMemberTables(); }
    ~PlumeCallTest() override { plume::clearNatives(); }

    // Declared first and so destroyed last: the player and the environment go while the host is
    // still there.
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::ASEnvironment env{player.get()};
};

TEST_F(PlumeCallTest, CallingSomethingThatIsNotAFunctionLogsAndYieldsUndefined) {
    // Starts as a number, so an undefined result proves that the failed call wrote to it.
    ASValue result(1.0);
    plume::call_method(&result, ASValue(), &env, ASValue(), 0, 0, "x");
    EXPECT_TRUE(result.isUndefined());
    plume::call_method(&result, ASValue(3.0), &env, ASValue(), 0, 0, "y");
    const std::vector<Line> expected = {{1, "error in call_method(): method 'x' is undefined\n"},
                                        {1, "error in call_method(): method 'y' is not a function\n"}};
    EXPECT_EQ(host.lines, expected);
}

TEST_F(PlumeCallTest, ANativeReadsItsArgumentsInPlaceWithArgumentZeroNearestTheTop) {
    ASValue function;
    function.setCppFunction(&recordCall);
    plume::ASObject* object = new plume::ASObject(player.get());
    // After these pushes 1 is on top. The call gets the index of the top value and finds argument
    // i that many places below it, which gives 1, 2, 3.
    for (double value : {3.0, 2.0, 1.0}) // pushed last first
        env.push(ASValue(value));
    ASValue result;
    plume::call_method(&result, function, &env, ASValue(object), 3, env.stackSize() - 1, "m");
    EXPECT_EQ(result.toNumber(), 42);
    EXPECT_EQ(seen.args, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(seen.thisPtr, object);
    EXPECT_EQ(seen.name, "m");
}

TEST_F(PlumeCallTest, TheCallMethodOfANativeShiftsThisAndTheArguments) {
    plume::ASObject* target = new plume::ASObject(player.get());
    plume::ASCppFunction* function = new plume::ASCppFunction(player.get(), &recordCall);
    ASValue call;
    ASSERT_TRUE(function->getMemberByName(String("call"), &call));
    // From the top down the stack holds the target, 1 and 2. The call method takes its argument 0
    // as the new this and passes on the two below it as arguments 0 and 1.
    for (const ASValue& value : {ASValue(2.0), ASValue(1.0), ASValue(target)})
        env.push(value);
    ASValue result;
    // The function to run arrives as the this value of the call, not among the arguments.
    plume::call_method(&result, call, &env, ASValue(static_cast<plume::ASObject*>(function)), 3,
                       env.stackSize() - 1, "call");
    EXPECT_EQ(seen.thisPtr, target);
    EXPECT_EQ(seen.args, (std::vector<double>{1, 2}));
    EXPECT_EQ(result.toNumber(), 42);

    // Emptied so that a name left blank shows the probe did not run; result still holds 42 and
    // must be overwritten as well.
    seen = Seen();
    plume::call_method(&result, call, &env, ASValue(static_cast<plume::ASObject*>(function)), 0,
                       env.stackSize() - 1, "call");
    EXPECT_TRUE(result.isUndefined()) << "without arguments nothing runs";
    EXPECT_TRUE(seen.name.empty());
}

TEST_F(PlumeCallTest, CallMethodByNameFindsTheMemberAndLeavesTheStackAsItWas) {
    plume::ASObject* object = new plume::ASObject(player.get());
    ASValue method;
    method.setCppFunction(&recordCall);
    object->setMember(String("update"), method);
    const ASValue args[] = {ASValue(5.0), ASValue(6.0)};
    ASValue result;
    plume::call_method_by_name(&result, &env, object, "update", args, 2);
    EXPECT_EQ(seen.args, (std::vector<double>{5, 6}));
    // The two arguments were put on the stack for the call, and both must be gone again
    // afterwards.
    EXPECT_EQ(env.stackSize(), 0);
    plume::call_method_by_name(&result, &env, object, "missing", args, 2);
    EXPECT_EQ(host.lines.back(), (Line{1, "error in call_method(): method 'missing' is undefined\n"}));
}

TEST_F(PlumeCallTest, OnEventCallsTheHandlerWithItsArguments) {
    plume::ASObject* object = new plume::ASObject(player.get());
    plume::EventId press;
    press.id = 1;
    EXPECT_FALSE(object->onEvent(press)) << "no handler";
    ASValue handler;
    handler.setCppFunction(&recordCall);
    object->setMember(String("onPress"), handler);
    plume::array<ASValue> args;
    args.push_back(ASValue(8.0));
    args.push_back(ASValue(9.0));
    // The event only points at the array, so the array has to live until onEvent returns.
    press.args = &args;
    EXPECT_TRUE(object->onEvent(press));
    EXPECT_EQ(seen.args, (std::vector<double>{8, 9}));
    EXPECT_EQ(seen.thisPtr, object);
    // A call made for an event passes this text as the name, not the name of the handler.
    EXPECT_EQ(seen.name, "???");
}

TEST(PlumeEnvironmentTest, TheInlineStackMovesToTheHeapBeforeItWouldOverrun) {
    testsupport::PlumeCountingHooks hooks;
    {
        plume::ASEnvironment env(nullptr);
        for (int i = 0; i < plume::ASEnvironment::kInlineValues; ++i)
            env.push(ASValue(double(i)));
        EXPECT_TRUE(env.stackIsInline());
        EXPECT_EQ(hooks.allocated(), 0u) << "eight values need no allocation";
        // The first push here finds the inline space full and has to move the values already there
        // to the heap.
        for (int i = plume::ASEnvironment::kInlineValues; i < 100; ++i)
            env.push(ASValue(double(i)));
        EXPECT_FALSE(env.stackIsInline());
        // Popping everything in reverse proves that the move kept both the values and their order.
        for (int i = 99; i >= 0; --i)
            ASSERT_EQ(env.pop().toNumber(), i);
    }
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeEnvironmentTest, SetLocalAssignsWithinTheCurrentFrameOnly) {
    plume::ASEnvironment env(nullptr);
    env.addLocal(String("x"), ASValue(1.0));
    env.addLocal(String(), ASValue()); // the barrier of a call
    // The search for x stops at the unnamed barrier, so the caller's x keeps 1 and a new entry is
    // added at index 2.
    env.setLocal(String("x"), ASValue(2.0));
    ASSERT_EQ(env.localFrames().size(), 3);
    EXPECT_EQ(env.localFrames()[0].value.toNumber(), 1);
    // Now x is found on this side of the barrier and is assigned in place, so the count stays at
    // 3.
    env.setLocal(String("x"), ASValue(3.0));
    EXPECT_EQ(env.localFrames().size(), 3);
    EXPECT_EQ(env.localFrames()[2].value.toNumber(), 3);
}

} // namespace
