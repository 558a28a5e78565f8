/*
 * Runs short assembler bodies through the fixture's result(), which wraps each one as the entry
 * script of a new block, then checks the returned value, the host's log or the exception left
 * pending. Table cases cover the opcodes that leave a number; the single tests cover strings,
 * tracing, an unknown opcode, exception ranges and activations. The result slot starts as the
 * string "unchanged", so a body that stops before its returnvalue can be told from one that
 * returned something.
 */
#include "AS3Fixture.h"

#include <cmath>

namespace {

using plumetest::AS3Test;

struct NumberCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* body;
    // Compared exactly, which works because the expected values are whole numbers that a double
    // holds without rounding, 2147483648 included.
    double expected;
};

// Each body leaves its number through returnvalue.
const NumberCase kNumberCases[] = {
    {"switch_minus_one_takes_default",
     "pushbyte -1\nlookupswitch D C0,C1,C2\nD:\npushbyte 9\nreturnvalue\nC0:\npushbyte 0\nreturnvalue\n"
     "C1:\npushbyte 1\nreturnvalue\nC2:\npushbyte 2\nreturnvalue",
     9},
    {"switch_count_takes_last",
     "pushbyte 2\nlookupswitch D C0,C1,C2\nD:\npushbyte 9\nreturnvalue\nC0:\npushbyte 0\nreturnvalue\n"
     "C1:\npushbyte 1\nreturnvalue\nC2:\npushbyte 2\nreturnvalue",
     2},
    {"switch_past_count_takes_default",
     "pushbyte 3\nlookupswitch D C0,C1,C2\nD:\npushbyte 9\nreturnvalue\nC0:\npushbyte 0\nreturnvalue\n"
     "C1:\npushbyte 1\nreturnvalue\nC2:\npushbyte 2\nreturnvalue",
     9},
    {"switch_fraction_truncates",
     "pushdouble 1.7\nlookupswitch D C0,C1,C2\nD:\npushbyte 9\nreturnvalue\nC0:\npushbyte 0\nreturnvalue\n"
     "C1:\npushbyte 1\nreturnvalue\nC2:\npushbyte 2\nreturnvalue",
     1},
    {"ifnlt_branches_on_nan",
     "pushnan\npushbyte 1\nifnlt T\npushbyte 0\nreturnvalue\nT:\npushbyte 1\nreturnvalue", 1},
    {"iflt_does_not_branch_on_nan",
     "pushnan\npushbyte 1\niflt T\npushbyte 0\nreturnvalue\nT:\npushbyte 1\nreturnvalue", 0},
    {"modulo_by_zero_is_zero", "pushbyte 7\npushbyte 0\nmodulo\nreturnvalue", 0},
    {"true_plus_one_is_two", "pushtrue\npushbyte 1\nadd\nreturnvalue", 2},
    {"increment_i_does_not_wrap", "pushint 2147483647\nincrement_i\nreturnvalue", 2147483648.0},
    {"backward_jump_loops",
     "pushbyte 0\nsetlocal_1\nL:\ninclocal_i 1\ngetlocal_1\npushbyte 5\niflt L\ngetlocal_1\nreturnvalue", 5},
    {"pushshort_is_not_sign_extended", "pushshort 65535\nreturnvalue", 65535},
};

class AS3NumberTest : public AS3Test, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(AS3NumberTest, LeavesItsNumber) {
    const plume::ASValue value = result(GetParam().body);
    // The type is checked first because toNumber() alone would not show that the body left a real
    // number.
    ASSERT_EQ(plume::ASValue::NUMBER, value.getType()) << GetParam().name;
    EXPECT_EQ(GetParam().expected, value.toNumber()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AS3NumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A string operand turns add into joining, so "1" and 2 give "12" and not 3.
TEST_F(AS3Test, AStringPlusANumberJoinsTheirTexts) {
    const plume::ASValue value = result("pushstring \"1\"\npushbyte 2\nadd\nreturnvalue");
    ASSERT_TRUE(value.isString());
    EXPECT_STREQ("12", value.toString());
}

TEST_F(AS3Test, TraceOfTheTopLevelPackageLogsTheText) {
    // result() passes the global object as this, so getlocal_0 and pushscope put it on the scope
    // stack before findpropstrict looks for trace. The log line ends in a newline that the script
    // did not write.
    result(
        "getlocal_0\npushscope\nfindpropstrict trace\npushstring \"hi\"\ncallpropvoid trace 1\nreturnvoid");
    EXPECT_EQ(std::vector<std::string>{"hi\n"}, logged());
}

TEST_F(AS3Test, AnUnknownOpcodeLogsAndLeavesTheResult) {
    // The returnvalue after the unknown opcode is not reached: the body stops at 0xA9, and the
    // caller still sees the text that call() stored beforehand.
    const plume::ASValue value = result("pushbyte 1\npushbyte 2\nop A9\nreturnvalue");
    EXPECT_EQ(std::vector<std::string>{"TODO opcode 0xA9\n"}, logged());
    ASSERT_TRUE(value.isString());
    EXPECT_STREQ("unchanged", value.toString());
}

TEST_F(AS3Test, AThrowInsideItsRangeIsCaught) {
    // newobject 1 takes the name "m" and the value "boom" from the stack. The throw lies between F
    // and T, so control goes to H with the thrown object on the stack, where getproperty m reads
    // "boom". Falling through to T would give 0 instead.
    const plume::ASValue value = result("F:\npushstring \"m\"\npushstring \"boom\"\nnewobject 1\nthrow\n"
                                        "T:\npushbyte 0\nreturnvalue\nH:\ngetproperty m\nreturnvalue\n"
                                        "try F T H");
    ASSERT_TRUE(value.isString());
    EXPECT_STREQ("boom", value.toString());
}

// The catch-all entry stands for the class Object, which a primitive value is not an instance of.
TEST_F(AS3Test, AThrownStringPassesACatchAllEntry) {
    // The returned value is not looked at. The string still being pending after the run shows that
    // the handler at H did not take it.
    result("F:\npushstring \"boom\"\nthrow\nT:\npushbyte 0\nreturnvalue\nH:\nreturnvalue\ntry F T H");
    EXPECT_STREQ("boom", env.pendingException().toString());
}

TEST_F(AS3Test, AnUncaughtThrowStaysPending) {
    // There is no try entry here, so the throw ends the body before pushbyte 0 and the string
    // stays in env.
    const plume::ASValue value = result("pushstring \"away\"\nthrow\npushbyte 0\nreturnvalue");
    EXPECT_STREQ("unchanged", value.toString());
    ASSERT_TRUE(env.pendingException().isString());
    EXPECT_STREQ("away", env.pendingException().toString());
}

TEST_F(AS3Test, AThrowOfACalleeReachesTheHandlerAfterCallpropvoid) {
    // The function is stored as property f of a new object, which is then the receiver of the
    // call. It throws an object and not a string, because the catch-all entry lets primitives
    // pass. The handler returns the caught object itself, so its m can be read from outside.
    const plume::ASValue value =
        result("F:\npushstring \"f\"\nnewfunction throws\nnewobject 1\ncallpropvoid f 0\n"
               "T:\npushbyte 0\nreturnvalue\nH:\nreturnvalue\ntry F T H",
               "method throws\npushstring \"m\"\npushstring \"inner\"\nnewobject 1\nthrow\nend\n");
    ASSERT_TRUE(value.isObject());
    plume::ASValue message;
    ASSERT_TRUE(value.toObject()->getMemberByName(plume::String("m"), &message));
    EXPECT_STREQ("inner", message.toString());
}

TEST_F(AS3Test, AThrowOfACalleeIsDroppedAfterCallproperty) {
    // Differs from the callpropvoid case in that the body runs on to T and returns 7. The thrown
    // value is a string, which the catch-all entry would not take, so an empty pending exception
    // means the call itself dropped it. The pop removes the value that callproperty leaves.
    const plume::ASValue value =
        result("F:\npushstring \"f\"\nnewfunction throws\nnewobject 1\ncallproperty f 0\n"
               "pop\nT:\npushbyte 7\nreturnvalue\nH:\nreturnvalue\ntry F T H",
               "method throws\npushstring \"inner\"\nthrow\nend\n");
    EXPECT_EQ(7, value.toNumber());
    EXPECT_TRUE(env.pendingException().isUndefined());
}

// The activation gets a slot for every variable of the body: 40 are written and read back.
TEST_F(AS3Test, AnActivationHoldsEveryVariableOfItsBody) {
    std::string body = "newactivation\nsetlocal_1\n";
    std::string traits;
    for (int i = 1; i <= 40; ++i) {
        body += "getlocal_1\npushbyte " + std::to_string(i) + "\nsetslot " + std::to_string(i) + "\n";
        traits += "trait slot v" + std::to_string(i) + " id=" + std::to_string(i) + "\n";
    }
    // Starts the sum, so that each of the 40 reads can be followed by the same add.
    body += "pushbyte 0\n";
    for (int i = 1; i <= 40; ++i)
        body += "getlocal_1\ngetslot " + std::to_string(i) + "\nadd\n";
    // The trait lines follow the code inside the same method, giving each slot the id that setslot
    // and getslot use.
    body += "returnvalue\n" + traits;
    const plume::ASValue value = result(body);
    // An opcode that the interpreter does not know would leave a line in the log, so an empty log
    // is checked along with the sum 1 + 2 + ... + 40 = 820.
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(40 * 41 / 2, value.toNumber());
}

} // namespace
