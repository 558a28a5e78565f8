/*
 * Checks the built-in ActionScript 2 functions and classes that scripts reach as globals, by
 * running short assembled scripts and reading back what they leave. Single-value cases sit in
 * tables of scripts with their expected text or number; the TEST_P bodies in
 * AS2InterpreterTest.cpp run those rows, so both sources belong in one test binary. Longer cases
 * store results in variables, fetched afterwards with variable(), and compare messages through
 * logged(). Calls push their arguments last first, then the count, then the function name or the
 * object and method name. The Date cases also swap the calendar clock for a fixed one.
 */
#include "AS2Fixture.h"

#include "plume/base/Clock.h"
#include "plume/base/String.h"

#include <cmath>
#include <ctime>

namespace {

using plume::ASValue;

using AS2GlobalsTest = plumetest::AS2Test;
using plumetest::AS2NumberTest;
using plumetest::AS2TextTest;
using plumetest::NumberCase;
using plumetest::TextCase;

// The first row is (255).toString(16), and its digits must come out in upper case. In radix 36 the
// last letters are not in alphabetical order: 32 prints as X and 35 as W. Without a radix the
// number prints in decimal, with an exponent for 1e21. Number called as a function gives a plain
// number, so typeof does not say object.
INSTANTIATE_TEST_SUITE_P(NumberAndBoolean, AS2TextTest,
                         ::testing::Values(TextCase{R"(push 16, 1, 255; push "toString"; callmethod)", "FF"},
                                           TextCase{R"(push 36, 1, 35; push "toString"; callmethod)", "W"},
                                           TextCase{R"(push 36, 1, 32; push "toString"; callmethod)", "X"},
                                           TextCase{R"(push 2, 1, 0; push "toString"; callmethod)", "0"},
                                           TextCase{R"(push 1, 1, 10; push "toString"; callmethod)", ""},
                                           TextCase{R"(push 0, 0.1; push "toString"; callmethod)", "0.1"},
                                           TextCase{R"(push 0, 1e21; push "toString"; callmethod)", "1e+21"},
                                           TextCase{R"(push 0, true; push "toString"; callmethod)", "true"},
                                           TextCase{R"(push 5, 1, "Number"; callfunction; typeof)",
                                                    "number"}));

TEST_F(AS2GlobalsTest, ConversionFunctionsTakeExactlyOneArgument) {
    // Boolean(2, 1) has to answer false although both arguments are non-zero, because the count is
    // not one. Number without an argument gives 0, while a text that is no number gives NaN.
    run(R"(push "none", 0, "Number"; callfunction; setvariable
           push "text", "abc", 1, "Number"; callfunction; setvariable
           push "bool", 0, "Boolean"; callfunction; setvariable
           push "two", 1, 2, 2, "Boolean"; callfunction; setvariable
           push "valueOf", 0, 7; push "valueOf"; callmethod; setvariable)");
    EXPECT_EQ(variable("none").toNumber(), 0);
    EXPECT_TRUE(std::isnan(variable("text").toNumber()));
    // The type check tells a real false from an undefined result.
    EXPECT_EQ(variable("bool").getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(variable("bool").toBool());
    EXPECT_FALSE(variable("two").toBool());
    EXPECT_TRUE(variable("valueOf").isUndefined());
}

TEST_F(AS2GlobalsTest, ASSetPropFlagsHidesMembersFromEnumeration) {
    // initobject takes name and value pairs and then the number of pairs, so names is {x: "a"}.
    // ASSetPropFlags(object, names, 1) hides members from enumeration. Null for the names means
    // all members; otherwise the values held by names count, not its own member names, so p hides
    // a and still shows b. The last call passes a null object, which is logged.
    run(R"(push "o", "a", 1, "b", 2, 2; initobject; setvariable
           push "p", "a", 1, "b", 2, 2; initobject; setvariable
           push "names", "x", "a", 1; initobject; setvariable
           push 1, null, "o"; getvariable; push 3, "ASSetPropFlags"; callfunction; pop
           push 1, "names"; getvariable; push "p"; getvariable; push 3, "ASSetPropFlags"; callfunction; pop
           push 1, null, null, 3, "ASSetPropFlags"; callfunction; pop)");
    plume::array<ASValue> names;
    variable("o").toObject()->enumerate(&names);
    EXPECT_EQ(names.size(), 0);
    // A failed EXPECT does not end the test, so the array is emptied here to keep names found in o
    // out of the count for p.
    names.resize(0);
    variable("p").toObject()->enumerate(&names);
    // ASSERT ends the test on a wrong count, before names[0] could be read from an empty array.
    ASSERT_EQ(names.size(), 1);
    EXPECT_STREQ(names[0].toString(), "b");
    EXPECT_EQ(logged(), std::vector<std::string>{"error: assetpropflags for NULL object\n"});
}

TEST_F(AS2GlobalsTest, AddPropertyReadsThroughTheGetterAndIsNotEnumerated) {
    // In call order the arguments are the name p, the getter g and the setter s. o comes from
    // initobject, which sets no prototype, so addProperty and hasOwnProperty must be found without
    // one.
    run(R"(function2 g() regs=0 { push 42; return }
           function2 s() regs=0 { }
           push "o", 0; initobject; setvariable
           push "s"; getvariable; push "g"; getvariable; push "p", 3, "o"; getvariable; push "addProperty"; callmethod; pop
           push "read", "o"; getvariable; push "p"; getmember; setvariable
           push "own", "p", 1, "o"; getvariable; push "hasOwnProperty"; callmethod; setvariable
           push "inherited", "toString", 1, "o"; getvariable; push "hasOwnProperty"; callmethod; setvariable)");
    // The number 42 appears nowhere but in the body of g, so the read must have called it.
    EXPECT_EQ(variable("read").toNumber(), 42);
    EXPECT_TRUE(variable("own").toBool());
    EXPECT_FALSE(variable("inherited").toBool());
    plume::array<ASValue> names;
    variable("o").toObject()->enumerate(&names);
    EXPECT_EQ(names.size(), 0);
}

TEST_F(AS2GlobalsTest, RegisterClassWithoutADisplayTargetAnswersFalse) {
    // registerClass is called here as a plain function and not as a method of Object; "missing" is
    // its first argument.
    run(R"(push "r", 1, "missing", 2, "registerClass"; callfunction; setvariable)");
    EXPECT_EQ(variable("r").getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(variable("r").toBool());
}

TEST_F(AS2GlobalsTest, TheGlobalObjectMakesPlainObjects) {
    // Object is called with callfunction and not newobject, and the result still has to be an
    // object.
    run(R"(push "o", 0, "Object"; callfunction; setvariable
           push "t", "o"; getvariable; typeof; setvariable)");
    EXPECT_STREQ(variable("t").toString(), "object");
}

} // namespace

namespace {

// A negative index counts from the end for slice, so slice(1, -1) of hello is ell. For substr a
// negative start counts as 0, so substr(-2, 2) is he. substring swaps bounds that are out of
// order: (3, 1) acts as (1, 3). charAt goes by characters and returns both bytes of the accented
// letter. The last row splits after the trailing comma too, or join could not restore it.
INSTANTIATE_TEST_SUITE_P(
    Strings, AS2TextTest,
    ::testing::Values(
        TextCase{R"(push -3, 1, "hello"; push "slice"; callmethod)", "llo"},
        TextCase{R"(push -1, 1, 2, "hello"; push "slice"; callmethod)", "ell"},
        TextCase{R"(push 1, 3, 2, "hello"; push "slice"; callmethod)", ""},
        TextCase{R"(push 1, 3, 2, "hello"; push "substring"; callmethod)", "el"},
        TextCase{R"(push 2, -2, 2, "hello"; push "substr"; callmethod)", "he"},
        TextCase{R"(push 1, 1, "h\xc3\xa9llo"; push "charAt"; callmethod)", "\xc3\xa9"},
        TextCase{R"(push 105, 72, 2, ""; push "fromCharCode"; callmethod)", "Hi"},
        TextCase{R"(push "!", 4, 2, "Hi"; push "concat"; callmethod)", "Hi4!"},
        TextCase{R"(push 0, "MiXeD"; push "toLowerCase"; callmethod)", "mixed"},
        TextCase{R"(push 0, "MiXeD"; push "toUpperCase"; callmethod)", "MIXED"},
        TextCase{R"(push 2, 1, 2, "String"; callfunction)", ""},
        TextCase{R"(push 2.5, 1, "String"; callfunction)", "2.5"},
        TextCase{
            R"(push ",", 1, "a,b,"; push "split"; callmethod; push 0; stackswap; push "join"; callmethod)",
            "a,b,"}));

// length counts bytes: two accented letters of two bytes each make 4, unlike the stringlength
// action, which counts characters. lastIndexOf finds the match at 3, but has to answer -1 when 4
// is given as its second argument. The prefix Strings can serve twice because the suites differ;
// two tables of one suite need different prefixes.
INSTANTIATE_TEST_SUITE_P(
    Strings, AS2NumberTest,
    ::testing::Values(
        NumberCase{R"(push "an", 1, "banana"; push "indexOf"; callmethod)", 1},
        NumberCase{R"(push 2, "an", 2, "banana"; push "indexOf"; callmethod)", 3},
        NumberCase{R"(push "x", 1, "banana"; push "indexOf"; callmethod)", -1},
        NumberCase{R"(push "an", 1, "banana"; push "lastIndexOf"; callmethod)", 3},
        NumberCase{R"(push 4, "an", 2, "banana"; push "lastIndexOf"; callmethod)", -1},
        NumberCase{R"(push "\xc3\xa9\xc3\xa9"; push "length"; getmember)", 4},
        NumberCase{R"(push "abc"; push "length"; getmember)", 3},
        NumberCase{R"(push 1, 1, "abc"; push "charCodeAt"; callmethod)", 98},
        NumberCase{R"(push ",", 1, "a,b,"; push "split"; callmethod; push "length"; getmember)", 3},
        NumberCase{R"(push "", 1, "abc"; push "split"; callmethod; push "length"; getmember)", 3},
        NumberCase{R"(push 2, ",", 2, "a,b,c"; push "split"; callmethod; push "length"; getmember)", 2},
        NumberCase{R"(push ",", 1, ""; push "split"; callmethod; push "length"; getmember)", 0}));

} // namespace

namespace {

// round takes halves upwards, so -2.5 gives -2 and 2.5 gives 3. The max row is max(NaN, 1) and
// expects the second argument back. Math and its members are found in any of the cases used here.
// The last row divides 1 by abs(-0.0): only a positive zero gives plus infinity, which a direct
// comparison with 0 could not show.
INSTANTIATE_TEST_SUITE_P(
    Math, AS2NumberTest,
    ::testing::Values(
        NumberCase{R"(push -2.5, 1, "Math"; getvariable; push "round"; callmethod)", -2},
        NumberCase{R"(push 2.5, 1, "Math"; getvariable; push "round"; callmethod)", 3},
        NumberCase{R"(push 1, 0.0, 0.0; divide; push 2, "Math"; getvariable; push "max"; callmethod)", 1},
        NumberCase{R"(push 8, 2, 2, "math"; getvariable; push "pow"; callmethod)", 256},
        NumberCase{R"(push 1, 0, 2, "Math"; getvariable; push "atan2"; callmethod)", 0},
        NumberCase{R"(push "Math"; getvariable; push "PI"; getmember)", 3.141592653589793},
        NumberCase{R"(push "math"; getvariable; push "pi"; getmember)", 3.141592653589793},
        NumberCase{R"(push -0.0, 1, "Math"; getvariable; push "abs"; callmethod; push 1; stackswap; divide)",
                   INFINITY}));

TEST_F(AS2GlobalsTest, MathMaxOfANumberAndNaNIsNaNAndRandomStaysWithinOne) {
    // This is max(1, NaN), the reverse of the table row that expects 1. A comparison with NaN is
    // false, so the second argument wins both times; changing how max compares its arguments can
    // break one of the two.
    EXPECT_TRUE(
        std::isnan(result(R"(push 0.0, 0.0; divide; push 1, 2, "Math"; getvariable; push "max"; callmethod)")
                       .toNumber()));
    // A result of exactly 1 is accepted, so scripts cannot count on staying below it.
    for (int i = 0; i < 20; ++i) {
        const double r = result(R"(push 0, "Math"; getvariable; push "random"; callmethod)").toNumber();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 1);
    }
}

} // namespace

namespace {

constexpr int64_t kFixedSeconds = 1300000000; // 2011-03-13 07:06:40 UTC

int64_t fixedCalendar() {
    return kFixedSeconds;
}

TEST_F(AS2GlobalsTest, ADateReadsTheLocalTimeOfTheMomentItWasMade) {
    // The clock is fixed just while the Date is made and released before any field is read, so the
    // values below must come from the moment stored in the object.
    plume::setCalendarClock(&fixedCalendar);
    run(R"(push "d", 0, "Date"; newobject; setvariable)");
    plume::setCalendarClock(nullptr);
    const time_t seconds = time_t(kFixedSeconds);
    std::tm local{};
    // The expected fields are worked out in the machine's own time zone, so the test holds
    // wherever it runs.
    localtime_r(&seconds, &local);
    // Calls a method of d without arguments and gives its result as a number.
    auto field = [&](const char* method) {
        return result(std::string("push 0, \"d\"; getvariable; push \"") + method + "\"; callmethod")
            .toNumber();
    };
    EXPECT_EQ(field("getFullYear"), local.tm_year + 1900);
    // getYear counts from 1900, so 2011 reads as 111.
    EXPECT_EQ(field("getYear"), local.tm_year);
    EXPECT_EQ(field("getMonth"), local.tm_mon);
    EXPECT_EQ(field("getDate"), local.tm_mday);
    EXPECT_EQ(field("getDay"), local.tm_wday);
    EXPECT_EQ(field("getHours"), local.tm_hour);
    EXPECT_EQ(field("getMinutes"), local.tm_min);
    EXPECT_EQ(field("getSeconds"), local.tm_sec);
    // The calendar clock returns whole seconds, which leaves no milliseconds.
    EXPECT_EQ(field("getMilliseconds"), 0);
    EXPECT_EQ(field("getTime"), double(kFixedSeconds) * 1000);
    // A Date made with an argument is still created, but the argument is reported in the log.
    run(R"(push 2012, 1, "Date"; newobject; pop)");
    EXPECT_EQ(logged(), std::vector<std::string>{"Additional parameters are not supported yet\n"});
}

constexpr int64_t kAfter2038 = 2222164800; // 2040-06-01 12:00:00 UTC, past the 32-bit seconds

int64_t calendarIn2040() {
    return kAfter2038;
}

TEST_F(AS2GlobalsTest, ADateAfter2038KeepsItsYearAndMilliseconds) {
    // In a signed 32-bit count this moment would wrap to -2072802496 seconds, a date in 1904.
    plume::setCalendarClock(&calendarIn2040);
    run(R"(push "d", 0, "Date"; newobject; setvariable)");
    plume::setCalendarClock(nullptr);
    EXPECT_EQ(result(R"(push 0, "d"; getvariable; push "getFullYear"; callmethod)").toNumber(), 2040);
    // Months count from 0, so 5 is June. Noon UTC on the first falls in June in time zones from 12
    // hours behind to 14 ahead, so no local time has to be worked out here.
    EXPECT_EQ(result(R"(push 0, "d"; getvariable; push "getMonth"; callmethod)").toNumber(), 5);
    EXPECT_EQ(result(R"(push 0, "d"; getvariable; push "getTime"; callmethod)").toNumber(), 2222164800000.0);
}

} // namespace

namespace {

// getCode is asked before any key event has been sent, which gives 0.
INSTANTIATE_TEST_SUITE_P(
    Key, AS2NumberTest,
    ::testing::Values(NumberCase{R"(push "Key"; getvariable; push "ENTER"; getmember)", 13},
                      NumberCase{R"(push "Key"; getvariable; push "UP"; getmember)", 38},
                      NumberCase{R"(push 0, "Key"; getvariable; push "getCode"; callmethod)", 0}));

TEST_F(AS2GlobalsTest, KeyReadsEveryKeyUpAndChecksItsListenerArguments) {
    // Codes such as 300 and -1, which match no key, count as keys that are up. Leaving the code
    // out gives undefined and a message.
    EXPECT_FALSE(result(R"(push 300, 1, "Key"; getvariable; push "isDown"; callmethod)").toBool());
    EXPECT_FALSE(result(R"(push -1, 1, "Key"; getvariable; push "isDown"; callmethod)").toBool());
    EXPECT_TRUE(result(R"(push 0, "Key"; getvariable; push "isDown"; callmethod)").isUndefined());
    EXPECT_TRUE(result(R"(push 0, "Key"; getvariable; push "getAscii"; callmethod)").isUndefined());
    run(R"(push null, 1, "Key"; getvariable; push "addListener"; callmethod; pop
           push 0, "Key"; getvariable; push "removeListener"; callmethod; pop)");
    // The messages stand in the order of the calls. getAscii adds none, although it also answers
    // undefined.
    const std::vector<std::string> expected = {
        "key_is_down needs one argument (the key code)\n", "key_add_listener passed a NULL object; ignored\n",
        "key_remove_listener needs one argument (the listener object)\n"};
    EXPECT_EQ(logged(), expected);
}

} // namespace
