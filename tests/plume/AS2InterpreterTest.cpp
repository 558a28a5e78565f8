/*
 * Runs assembled ActionScript 2 bytecode through the interpreter and checks the values, variables,
 * log messages and stack depth it leaves, many of them for odd or broken input. The fixture's
 * run() executes a script, result() also gives its value, and load() hands over the buffer so that
 * a test can execute it more than once. The two TEST_P bodies here also run the table rows of
 * AS2GlobalsTest.cpp, so a change to them affects both sources. Variables and the environment last
 * for a whole test, so later scripts see what earlier ones set.
 */
#include "AS2Fixture.h"

#include "plume/base/String.h"
#include "plume/player/FSCommandListener.h"

#include <cmath>

namespace {

using plume::ASValue;
using plumetest::AS2NumberTest;
using plumetest::AS2Test;
using plumetest::AS2TextTest;
using plumetest::NumberCase;
using plumetest::seenCalls;
using plumetest::TextCase;

using AS2InterpreterTest = AS2Test;

TEST_F(AS2InterpreterTest, TraceOfAStringPlusANumberLogsTheJoinedText) {
    // With a text on one side add2 joins, so this is 34 and not 7, and trace ends the line itself.
    run(R"(push "3", 4; add2; trace)");
    EXPECT_EQ(logged(), std::vector<std::string>{"34\n"});
}

// The type is asserted first, because toNumber would also turn other kinds of value into a number
// and let them pass.
TEST_P(AS2NumberTest, ActionGivesTheNumber) {
    const ASValue r = result(GetParam().script);
    ASSERT_EQ(r.getType(), ASValue::NUMBER) << GetParam().script;
    // NaN is not equal to itself, so EXPECT_EQ could never accept it.
    if (std::isnan(GetParam().expected))
        EXPECT_TRUE(std::isnan(r.toNumber())) << GetParam().script;
    else
        EXPECT_EQ(r.toNumber(), GetParam().expected) << GetParam().script;
}

// tointeger rounds down, so -1.5 gives -2, and 3e10 is held at the largest signed 32-bit value.
// Shift counts of 32 or more push out all bits: 1 shifted left by 32 is 0, where a count cut to
// five bits would leave 1, and -8 shifted right by 40 keeps just its sign, -1. randomnumber
// answers 0 for a limit of 0 or less.
INSTANTIATE_TEST_SUITE_P(
    Cases, AS2NumberTest,
    ::testing::Values(NumberCase{"push -1.5; tointeger", -2}, NumberCase{"push 3e10; tointeger", 2147483647},
                      NumberCase{"push -8, 40; bitrshift", -1}, NumberCase{"push -1, 0; biturshift", 0},
                      NumberCase{"push 1, 32; bitlshift", 0}, NumberCase{"push true, 1; add2", 2},
                      NumberCase{"push 0; randomnumber", 0}, NumberCase{"push -5; randomnumber", 0},
                      NumberCase{"push 7, 2; modulo", 1},
                      NumberCase{"push \"h\\xc3\\xa9llo\"; stringlength", 5}));

TEST_F(AS2InterpreterTest, ModuloByZeroIsUndefinedAndByNaNIsNaN) {
    // The second script builds its NaN by dividing 0.0 by 0.0, which leaves 7 and NaN on the stack
    // for modulo.
    run(R"(push "byZero", 7, 0; modulo; setvariable
           push "byNaN", 7, 0.0, 0.0; divide; modulo; setvariable)");
    EXPECT_TRUE(variable("byZero").isUndefined());
    EXPECT_TRUE(std::isnan(variable("byNaN").toNumber()));
}

// isString is asserted first, since toString would give a text for a number as well.
TEST_P(AS2TextTest, ActionGivesTheText) {
    const ASValue r = result(GetParam().script);
    ASSERT_TRUE(r.isString()) << GetParam().script;
    EXPECT_STREQ(r.toString(), GetParam().expected) << GetParam().script;
}

// stringextract counts positions from 1: start 2 and length 3 of hello give ell. A start of 0 or
// -4 acts as 1, and a length past the end is cut, so start 4 with length 10 gives lo.
INSTANTIATE_TEST_SUITE_P(Cases, AS2TextTest,
                         ::testing::Values(TextCase{R"(push "hello", 2, 3; stringextract)", "ell"},
                                           TextCase{R"(push "hello", 0, 2; stringextract)", "he"},
                                           TextCase{R"(push "hello", -4, 2; stringextract)", "he"},
                                           TextCase{R"(push "hello", 4, 10; stringextract)", "lo"},
                                           TextCase{R"(push "hello", 2, -1; stringextract)", ""},
                                           TextCase{R"(push "hello", 99, 2; stringextract)", ""},
                                           TextCase{R"(push "ab", "cd"; stringadd)", "abcd"},
                                           TextCase{R"(push 65; asciitochar)", "A"},
                                           TextCase{R"(push 7, 0; modulo; typeof)", "undefined"},
                                           TextCase{R"(push 2.5; tostring)", "2.5"}));

TEST_F(AS2InterpreterTest, ComparisonsFollowTheirOperandsKinds) {
    // less2 compares "10" and 9 as numbers, so the answer is false; as texts, 10 would sort before
    // 9. strictequals does not look at the types here: 1 and "1" are equal.
    run(R"(push "lessTextNumber", "10", 9; less2; setvariable
           push "stringEqualsNumbers", 1, 2; stringequals; setvariable
           push "strictIsLoose", 1, "1"; strictequals; setvariable)");
    EXPECT_FALSE(variable("lessTextNumber").toBool());
    EXPECT_TRUE(variable("stringEqualsNumbers").toBool());
    EXPECT_TRUE(variable("strictIsLoose").toBool());
}

TEST_F(AS2InterpreterTest, AStringLiteralIsRewrittenOnceAndPushesTheSamePermanentString) {
    plume::ActionBuffer& buffer = load(R"(push "word"; push "x"; stackswap; setvariable)");
    // The opcode and a 16-bit length fill bytes 0 to 2, so byte 3 is the type of the first pushed
    // value. 0 marks a string literal in the SWF format. Running the push changes it in the buffer
    // to 10, which that format does not define.
    EXPECT_EQ(buffer.data()[3], 0);
    buffer.execute(&env);
    EXPECT_EQ(buffer.data()[3], 10);
    const plume::String* first = variable("x").getPermanentString();
    ASSERT_NE(first, nullptr);
    // x is overwritten so that the pointer compared below can only come from the second run.
    run(R"(push "x", 0; setvariable)");
    buffer.execute(&env);
    // Comparing the pointers, not the texts, shows that the second run pushed the same string and
    // made no new one.
    EXPECT_EQ(variable("x").getPermanentString(), first);
    EXPECT_STREQ(first->c_str(), "word");
}

TEST_F(AS2InterpreterTest, EachConstantPoolGivesTheStringsOfTheCodeAfterIt) {
    // c:0 and c:1 are indexes into the pool set last, so the same push gives different strings
    // after each constants record. Literals do not depend on a pool.
    plume::ActionBuffer& buffer = load(R"(push "before", "early"; setvariable
                                          constants "a1", "first"
                                          push c:0, c:1; setvariable
                                          constants "a2", "second"
                                          push c:0, c:1; setvariable
                                          push "literal", "early"; setvariable)");
    buffer.execute(&env);
    EXPECT_STREQ(variable("a1").toString(), "first");
    EXPECT_STREQ(variable("a2").toString(), "second");
    EXPECT_STREQ(variable("literal").toString(), "early");
    // The second run starts after the last pool was in use, yet a1 must get first again, so
    // reaching a constants record has to bring its own pool back.
    buffer.execute(&env);
    EXPECT_STREQ(variable("before").toString(), "early");
    EXPECT_STREQ(variable("a1").toString(), "first");
    EXPECT_TRUE(logged().empty());
}

TEST_F(AS2InterpreterTest, APoolCutInsideAStringFillsTheRestWithInvalid) {
    // The pool says three strings but the record holds two and a half.
    run(R"(op 0x88 0300610062006363; push "last", c:2; setvariable; push "b", c:1; setvariable)");
    // Only the entry cut short is replaced; b ended before the cut and keeps its text. The damage
    // is logged once, and the script goes on.
    EXPECT_STREQ(variable("last").toString(), "<invalid>");
    EXPECT_STREQ(variable("b").toString(), "b");
    EXPECT_EQ(logged(), std::vector<std::string>{"error: action buffer dict length exceeded\n"});
}

// `count` nested With blocks, the innermost on p = {mark: 1}, the others on o = {}; inside, got = mark.
std::string nestedWith(int count) {
    std::string script = R"(push "o", 0; initobject; setvariable
                            push "p", "mark", 1, 1; initobject; setvariable
                            )";
    // Starts at 1 because the block on p, added after the loop, is the last of the count: 8 gives
    // seven blocks on o and one on p.
    for (int i = 1; i < count; ++i)
        script += "push \"o\"; getvariable; with {\n";
    script += "push \"p\"; getvariable; with {\n";
    // Neither o nor p has a member got, so the assignment lands outside the With objects, where
    // the test can read it.
    script += "push \"got\", \"mark\"; getvariable; setvariable";
    for (int i = 0; i < count; ++i)
        script += "\n}";
    return script;
}

TEST_F(AS2InterpreterTest, ANinthNestedWithRunsWithoutItsObject) {
    run(nestedWith(8));
    EXPECT_EQ(variable("got").toNumber(), 1);
    // Clears the 1 left by the first script, so that undefined can only come from the second.
    run(R"(push "got", 0; setvariable)");
    // The ninth block is the one on p. Its body still runs and assigns got, but mark is no longer
    // found.
    run(nestedWith(9));
    EXPECT_TRUE(variable("got").isUndefined());
    // The object of the ninth block must be taken off the stack even though it is not used.
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2InterpreterTest, StoreRegisterOutsideAFunctionPastTheFourLogsAndKeepsTheValue) {
    // storeregister leaves its value on the stack, also when it fails, so the 6 is still there to
    // be stored in kept. Outside a function the valid registers are 0 to 3.
    run(R"(push 5; storeregister 0; push 6; storeregister 4; push "kept"; stackswap; setvariable
           push "r0", r:0; setvariable)");
    EXPECT_EQ(logged(), std::vector<std::string>{"store_register[4] -- register out of bounds!"});
    EXPECT_EQ(variable("kept").toNumber(), 6);
    EXPECT_EQ(variable("r0").toNumber(), 5);
}

TEST_F(AS2InterpreterTest, PushOfRegisterPastTheFourPushesUndefinedWithAMessage) {
    // The undefined pushed in place of the register keeps name and value paired for setvariable.
    run(R"(push "r", r:4; setvariable)");
    EXPECT_TRUE(variable("r").isUndefined());
    EXPECT_EQ(logged(), std::vector<std::string>{"push register[4] -- register out of bounds!\n"});
}

TEST_F(AS2InterpreterTest, APushTypeAboveTenSkipsOneByte) {
    // The unknown type pushes nothing and just its type byte is passed over, so the 7 after it is
    // read as usual. The function seen records its arguments, and the count of 1 hands it that 7.
    run(R"(push type:20, 7; push 1, "seen"; callfunction; pop)");
    ASSERT_EQ(seenCalls().size(), 1u);
    ASSERT_EQ(seenCalls()[0].size(), 1u);
    EXPECT_EQ(seenCalls()[0][0].toNumber(), 7);
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2InterpreterTest, IfAndJumpFollowTheirLabels) {
    // The loop runs while n is less than 5. The jump then passes over the assignment of 100, which
    // would show if the label were missed.
    run(R"(push "n", 0; setvariable
           loop:
           push "n", "n"; getvariable; increment; setvariable
           push "n"; getvariable; push 5; less2; if loop
           jump done
           push "n", 100; setvariable
           done:)");
    EXPECT_EQ(variable("n").toNumber(), 5);
}

TEST_F(AS2InterpreterTest, ABranchOutsideTheSectionEndsItWithAMessage) {
    // The same script is assembled again just to learn its length, which the message quotes, so
    // the two texts must stay equal.
    const std::string bytes = swf::assemble("jump -100; push \"after\", 1; setvariable");
    run("jump -100; push \"after\", 1; setvariable");
    EXPECT_TRUE(variable("after").isUndefined());
    const int end = int(bytes.size());
    // The jump takes five bytes, and its offset counts from the action after it, which makes the
    // target 5 - 100 = -95.
    EXPECT_EQ(logged(),
              std::vector<std::string>{"branch to offset " + std::to_string(5 - 100) +
                                       " -- this section only runs to " + std::to_string(end) + "\n"});
}

TEST_F(AS2InterpreterTest, AnIfPastTheEndOfAFunctionBodyEndsTheBody) {
    // A bad branch ends just the function body: inside is never set, but the caller carries on and
    // sets after.
    run(R"(function f() {
             push true; if 100
             push "inside", 1; setvariable
           }
           push 0, "f"; callfunction; pop
           push "after", 1; setvariable)");
    EXPECT_TRUE(variable("inside").isUndefined());
    EXPECT_EQ(variable("after").toNumber(), 1);
    ASSERT_EQ(logged().size(), 1u);
    // Compares the 17 characters before the offset, since the numbers depend on how the script is
    // laid out.
    EXPECT_EQ(logged()[0].compare(0, 17, "branch to offset "), 0);
}

TEST_F(AS2InterpreterTest, AFSCommandURLReachesTheListenerWithoutItsPrefix) {
    struct Listener : plume::FSCommandListener {
        void onFSCommand(const char* command, const char* arguments) override {
            heard.push_back({command, arguments});
        }
        std::vector<std::pair<std::string, std::string>> heard;
    } listener;
    player->setFSCommandListener(&listener);
    // Both geturl and geturl2 must pass the command on. The prefix is matched with its capitals,
    // so the address in lower case never reaches the listener.
    run(R"(geturl "FSCommand:quit", "now"
           push "FSCommand:menu", "open"; geturl2
           geturl "fscommand:lower", "x")");
    const std::vector<std::pair<std::string, std::string>> expected = {{"quit", "now"}, {"menu", "open"}};
    EXPECT_EQ(listener.heard, expected);
    // The listener is a local object and the player belongs to the fixture, so it must be detached
    // before the test returns.
    player->setFSCommandListener(nullptr);
}

TEST_F(AS2InterpreterTest, CallMethodOfAMissingMethodLogsAndPushesUndefined) {
    // The method is looked up on an empty object. A missing method still pushes a result, without
    // which setvariable would lack its value.
    run(R"(push "r", 0; push 0; initobject; push "foo"; callmethod; setvariable)");
    EXPECT_TRUE(variable("r").isUndefined());
    EXPECT_EQ(logged(), std::vector<std::string>{"error: can't find method foo\n"});
}

TEST_F(AS2InterpreterTest, InitObjectBuildsAnObjectWithoutPrototype) {
    run(R"(push "o", "a", 1, 1; initobject; setvariable
           push "t", "o"; getvariable; typeof; setvariable)");
    EXPECT_STREQ(variable("t").toString(), "object");
    ASValue a;
    ASSERT_TRUE(variable("o").toObject());
    EXPECT_TRUE(variable("o").toObject()->getMemberByName(plume::String("a"), &a));
    EXPECT_EQ(a.toNumber(), 1);
    EXPECT_EQ(variable("o").toObject()->getProto(), nullptr);
}

TEST_F(AS2InterpreterTest, DeleteOfAnInheritedMemberLeavesAnOwnUndefinedAndAnswersTrue) {
    // m lives on K.prototype, so o merely inherits the 3. Deleting it through o must leave an
    // undefined member on o that hides the inherited one.
    run(R"(function K() { }
           push "K"; getvariable; push "prototype"; getmember; push "m", 3; setmember
           push "o", 0, "K"; newobject; setvariable
           push "deleted", "o"; getvariable; push "m"; delete; setvariable)");
    EXPECT_TRUE(variable("deleted").toBool());
    // Starts as 1 so that a lookup that finds nothing and leaves m alone cannot pass for
    // undefined.
    ASValue m(1.0);
    variable("o").toObject()->getMemberByName(plume::String("m"), &m);
    EXPECT_TRUE(m.isUndefined());
}

} // namespace

namespace {

TEST_F(AS2InterpreterTest, UnsupportedActionsAreLoggedOrSkippedAndLeaveTheirOperands) {
    // 0x08 and 0x45 are logged, while 0x01 and 0x8F pass in silence. 0x8F carries three bytes of
    // data that must be skipped with it and not run as actions. The text pushed first has to
    // survive all four.
    run(R"(push "kept"; op 0x08; op 0x45; op 0x01; op 0x8F 000102; push "r"; stackswap; setvariable)");
    const std::vector<std::string> expected = {"todo opcode: 08\n", "todo opcode: 45\n"};
    EXPECT_EQ(logged(), expected);
    EXPECT_STREQ(variable("r").toString(), "kept");
}

TEST_F(AS2InterpreterTest, EnumerateListsTheMembersAboveANullMarker) {
    // enumerate takes the name of a variable and pushes null and then the member names. The loop
    // counts and pops names until it meets the null, and the last pop removes that marker, which
    // leaves the stack empty.
    run(R"(push "o", "a", 1, "b", 2, 2; initobject; setvariable
           push "o"; enumerate
           push "n", 0; setvariable
           next: pushduplicate; push null; equals2; if done
           pop; push "n", "n"; getvariable; increment; setvariable; jump next
           done: pop)");
    EXPECT_EQ(variable("n").toNumber(), 2);
    EXPECT_EQ(env.stackSize(), 0);
}

TEST_F(AS2InterpreterTest, ExtendsMakesInstancesOfTheSubclassInstancesOfTheSuperclass) {
    // extends takes the subclass below the superclass and runs before the instance is made, so d
    // is created with the new chain. castop takes the class below the object.
    run(R"(function Base() { }
           function Derived() { }
           push "Derived"; getvariable; push "Base"; getvariable; extends
           push "d", 0, "Derived"; newobject; setvariable
           push "isBase", "d"; getvariable; push "Base"; getvariable; instanceof; setvariable
           push "cast", "Base"; getvariable; push "d"; getvariable; castop; setvariable
           push "none", "Derived"; getvariable; push 0; initobject; castop; setvariable)");
    EXPECT_TRUE(variable("isBase").toBool());
    // A cast that succeeds gives back the same object and no copy; one that fails gives null.
    EXPECT_EQ(variable("cast").toObject(), variable("d").toObject());
    EXPECT_TRUE(variable("none").isNull());
}

} // namespace

namespace {

// An interned name with a zero byte inside names a variable by its text up to that byte, as any name
// read as a C string does.
TEST_F(AS2InterpreterTest, ANameWithAZeroByteInsideNamesItsTextUpToTheZero) {
    // The length 5 is given because the text would otherwise end at its zero byte, leaving a plain
    // ab.
    plume::smart_ptr<plume::ASObject> names(new plume::ASObject(player.get()));
    names->setMember(plume::String("ab\0cd", 5), plume::ASValue(1));
    target->setMember(plume::String("names"), plume::ASValue(names.get()));
    // enumerate2 takes the object itself and leaves the name on top of its null marker. The value
    // found goes through register 0, so that both can be popped before r is set. The second
    // enumeration uses the same name for writing, which has to change ab from 5 to 7.
    run(R"(push "ab", 5; setvariable
           push "names"; getvariable; enumerate2; getvariable; storeregister 0; pop; pop
           push "r", r:0; setvariable
           push "names"; getvariable; enumerate2; push 7; setvariable; pop)");
    EXPECT_EQ(variable("r").toNumber(), 5);
    EXPECT_EQ(variable("ab").toNumber(), 7);
    EXPECT_EQ(env.stackSize(), 0);
}

} // namespace
