/*
 * Runs short assembled scripts that define and call ActionScript functions, and checks what the
 * functions receive, what they return and what they leave behind. Scripts report by calling "seen"
 * or by setting variables, which the C++ side reads once the run is over. Arguments are pushed
 * last one first, followed by their count, so the value pushed last before the count is the first
 * that "seen" records. Several tests also check that the stack, local frames and registers are
 * empty again, since a call must clean up after itself.
 */
#include "AS2Fixture.h"

#include "plume/base/String.h"
#include "plume/script/ASArray.h"
#include "plume/script/ClassIds.h"

namespace {

using plume::ASValue;
using plumetest::seenCalls;

class AS2FunctionTest : public plumetest::AS2Test {
protected:
    // Puts an empty object in the variable "obj", for scripts to pass as `this` and for the tests
    // to compare by identity.
    AS2FunctionTest() { run(R"(push "obj", 0; initobject; setvariable)"); }
    plume::ASObject* obj() { return variable("obj").toObject(); }
};

TEST_F(AS2FunctionTest, DefineFunction2PreloadsThisAndArgumentsIntoTheFirstRegisters) {
    // The call is g.call(obj, 7, 8). Preloading fills registers from 1 upward, so r1 holds this,
    // r2 the arguments array and r3 stays unset. The first argument of call is used up as this,
    // which leaves two in the array.
    run(R"(function2 g() regs=3 flags=preloadThis|preloadArguments {
             push r:3, r:2, r:1, 3, "seen"; callfunction; pop
           }
           push 8, 7, "obj"; getvariable; push 3, "g"; getvariable; push "call"; callmethod; pop)");
    ASSERT_EQ(seenCalls().size(), 1u);
    const std::vector<ASValue>& got = seenCalls()[0];
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].toObject(), obj());
    plume::ASObject* arguments = got[1].toObject();
    ASSERT_TRUE(arguments && arguments->is(plume::CLASS_ARRAY));
    plume::ASArray* list = static_cast<plume::ASArray*>(arguments);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->elements()[0].toNumber(), 7);
    EXPECT_EQ(list->elements()[1].toNumber(), 8);
    EXPECT_TRUE(got[2].isUndefined());
}

TEST_F(AS2FunctionTest, ParametersInRegistersAndLocalsSeeOnlyTheDeclaredArguments) {
    // The call is h(10, 20, 30) with two declared parameters: a goes to register 1 and b to a
    // named local. The 30 has no parameter and shows only in the length of arguments.
    run(R"(function2 h(r1:a, b) regs=1 {
             push "b"; getvariable; push r:1; push "arguments"; getvariable; push "length"; getmember
             push 3, "seen"; callfunction; pop
           }
           push 30, 20, 10, 3, "h"; callfunction; pop)");
    ASSERT_EQ(seenCalls().size(), 1u);
    const std::vector<ASValue>& got = seenCalls()[0];
    EXPECT_EQ(got[0].toNumber(), 3); // every argument is in the arguments array
    EXPECT_EQ(got[1].toNumber(), 10);
    EXPECT_EQ(got[2].toNumber(), 20);
    EXPECT_EQ(env.localFrames().size(), 0);
    EXPECT_EQ(env.localRegisters().size(), 0);
}

TEST_F(AS2FunctionTest, RegistersPastTheFileReadUndefinedAndWriteNothing) {
    // The function has one register and uses number 200. The write is dropped without a log line,
    // and the pop is needed because storeregister leaves its value on the stack.
    run(R"(function2 k() regs=1 {
             push 5; storeregister 200; pop
             push r:200, 1, "seen"; callfunction; pop
           }
           push 0, "k"; callfunction; pop)");
    ASSERT_EQ(seenCalls().size(), 1u);
    EXPECT_TRUE(seenCalls()[0][0].isUndefined());
    EXPECT_TRUE(logged().empty());
}

TEST_F(AS2FunctionTest, CallRunsWithItsFirstArgumentAsThis) {
    run(R"(function f(a, b) {
             push "this"; getvariable; push "a"; getvariable; push "b"; getvariable
             push 3, "seen"; callfunction; pop
           }
           push 2, 1, "obj"; getvariable; push 3, "f"; getvariable; push "call"; callmethod; pop
           push 5, 1, "f"; getvariable; push "call"; callmethod; pop
           push 0, "f"; getvariable; push "call"; callmethod; pop)");
    // Three calls are made but only two arrive: call without any argument does not run the
    // function.
    ASSERT_EQ(seenCalls().size(), 2u);
    const std::vector<ASValue>& withObject = seenCalls()[0];
    EXPECT_EQ(withObject[0].toNumber(), 2); // b
    EXPECT_EQ(withObject[1].toNumber(), 1); // a
    EXPECT_EQ(withObject[2].toObject(), obj());
    const std::vector<ASValue>& withNumber = seenCalls()[1];
    EXPECT_TRUE(withNumber[0].isUndefined());
    EXPECT_TRUE(withNumber[1].isUndefined());
    // The second call passes 5 as this. A number is no object, so the function sees null, and 5
    // does not slip into a either.
    EXPECT_TRUE(withNumber[2].isNull());
}

TEST_F(AS2FunctionTest, AFunctionThatLeavesValuesOnTheStackDoesNotChangeTheCallers) {
    // The 9 waits on the stack during the call. If any of the three leftovers survived, "seen"
    // would get one of them instead.
    run(R"(function leaky() { push 1, 2, 3 }
           push 9; push 0, "leaky"; callfunction; pop; push 1, "seen"; callfunction; pop)");
    ASSERT_EQ(seenCalls().size(), 1u);
    EXPECT_EQ(seenCalls()[0][0].toNumber(), 9);
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2FunctionTest, ReturnGivesTheCallsResult) {
    // "r" is pushed below the argument, so after the call the result lies right above it, as
    // setvariable needs: 21 * 2 = 42.
    run(R"(function2 twice(r1:x) regs=1 { push r:1, 2; multiply; return }
           push "r", 21, 1, "twice"; callfunction; setvariable)");
    EXPECT_EQ(variable("r").toNumber(), 42);
}

TEST_F(AS2FunctionTest, ANamedFunctionDefinedAgainByTheSameBytesKeepsItsObject) {
    plume::ActionBuffer& buffer = load("function same() { }");
    buffer.execute(&env);
    const ASValue first = variable("same");
    buffer.execute(&env);
    // Without this check two missing functions would compare as equal null pointers below.
    ASSERT_TRUE(first.toObject());
    EXPECT_EQ(variable("same").toObject(), first.toObject());
    // Equal text in a new buffer gives a new object, so identity goes with the buffer's own bytes
    // and not with what they say.
    load("function same() { }").execute(&env);
    EXPECT_NE(variable("same").toObject(), first.toObject());
}

TEST_F(AS2FunctionTest, CallingAnUndefinedVariableLogsItsName) {
    run(R"(push 0, "nothing"; callfunction; pop)");
    // One failed call logs two lines, in this order.
    const std::vector<std::string> expected = {"error in call_function: 'nothing' is not a function\n",
                                               "error in call_method(): method 'nothing' is undefined\n"};
    EXPECT_EQ(logged(), expected);
}

TEST_F(AS2FunctionTest, EndlessRecursionStopsAtTheDepthLimitWithOneMessage) {
    // Every level pops one result, so even the refused call must leave the stack balanced for the
    // levels above it to unwind and the script to go on to "after".
    run(R"(function down() { push 0, "down"; callfunction; pop }
           push 0, "down"; callfunction; pop
           push "after", 1; setvariable)");
    EXPECT_EQ(variable("after").toNumber(), 1);
    EXPECT_EQ(logged(), std::vector<std::string>{"error: calls nest deeper than 64; 'down' is not called\n"});
    EXPECT_EQ(env.localFrames().size(), 0);
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2FunctionTest, NewOnAScriptFunctionBuildsAnInstanceOfIt) {
    // This is new Point(4): inside the constructor `this` is the new instance, which gets its x
    // there. The instance must also count as an instanceof Point.
    run(R"(function Point(x) { push "this"; getvariable; push "x", "x"; getvariable; setmember }
           push "p", 4, 1, "Point"; newobject; setvariable
           push "is", "p"; getvariable; push "Point"; getvariable; instanceof; setvariable)");
    ASValue x;
    ASSERT_TRUE(variable("p").toObject());
    variable("p").toObject()->getMemberByName(plume::String("x"), &x);
    EXPECT_EQ(x.toNumber(), 4);
    EXPECT_TRUE(variable("is").toBool());
}

} // namespace
