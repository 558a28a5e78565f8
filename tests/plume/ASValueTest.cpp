/*
 * Checks a script value's conversions to text, number and boolean, its equality and type names,
 * and then who owns the storage behind strings and objects. Most tests run tables of cases through
 * one loop. Null is made with setObject(nullptr), since a default-constructed value is undefined,
 * and the two differ in several results. The ownership test counts memory blocks, so its values
 * live in an inner scope that ends before the final count.
 */
#include "plume/ASValue.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"

#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// This toString converts every kind and may place the text in the buffer, so the characters are
// copied out before the buffer goes.
std::string text(const plume::ASValue& value) {
    plume::String buffer;
    return value.toString(buffer).c_str();
}

TEST(PlumeASValueTest, NumbersPrintWithFourteenSignificantDigits) {
    // At most fourteen significant digits are kept, trailing zeros are dropped, and a number too
    // long for that takes an exponent: 1e15 has sixteen digits and prints as 1e+15.
    const std::pair<double, const char*> cases[] = {
        {1.0 / 3, "0.33333333333333"},
        {1e20, "1e+20"},
        {-0.0, "-0"},
        {1, "1"},
        {0.1, "0.1"},
        {1e15, "1e+15"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(plume::ASValue(c.first)), c.second);
}

TEST(PlumeASValueTest, OtherKindsConvertToTheirTexts) {
    plume::ASValue null;
    null.setObject(nullptr);
    EXPECT_EQ(text(plume::ASValue()), "undefined");
    EXPECT_EQ(text(plume::ASValue(true)), "true");
    EXPECT_EQ(text(null), "null");
    plume::ASObject* object = new plume::ASObject(nullptr);
    EXPECT_EQ(text(plume::ASValue(object)), "[object Object]");
    EXPECT_STREQ(plume::ASValue(1.0).toString(), "") << "the argument-less form never converts";
}

// A leading blank is skipped, but anything left after the number, even one blank, makes the whole
// text NaN. Hexadecimal is read too: 0x1A is 16 + 10 = 26.
TEST(PlumeASValueTest, TextsBecomeNumbersOnlyWhenTheWholeTextIsRead) {
    const std::pair<const char*, double> cases[] = {
        {" 12", 12},
        {"0x1A", 26},
        {"1e3", 1000},
        {"-2.5", -2.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plume::ASValue(c.first).toNumber(), c.second) << c.first;
    for (const char* notANumber : {"12 ", "", "12abc", "abc"})
        EXPECT_TRUE(std::isnan(plume::ASValue(notANumber).toNumber())) << notANumber;
    plume::ASValue null;
    null.setObject(nullptr);
    EXPECT_TRUE(std::isnan(null.toNumber()));
    EXPECT_TRUE(std::isnan(plume::ASValue().toNumber()));
    EXPECT_EQ(plume::ASValue(true).toNumber(), 1);
}

TEST(PlumeASValueTest, BooleansFollowTheKind) {
    plume::ASValue null;
    null.setObject(nullptr);
    // Texts are not read as numbers or words here, so "0" and "false" are both true. NaN is true
    // as well, unlike in ECMAScript.
    const std::pair<plume::ASValue, bool> cases[] = {
        {plume::ASValue(std::nan("")), true},
        {plume::ASValue("0"), true},
        {plume::ASValue("false"), true},
        {plume::ASValue(""), false},
        {plume::ASValue(0.0), false},
        {plume::ASValue(), false},
        {null, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first.toBool(), c.second) << text(c.first);
}

TEST(PlumeASValueTest, EqualityFollowsTheScriptRules) {
    plume::ASValue null;
    null.setObject(nullptr);
    const plume::ASValue undefined{};
    const plume::ASValue nan(std::nan(""));
    struct Case {
        plume::ASValue a, b;
        bool equal;
    };
    // True equals 2 because the number is turned into a boolean; turning true into 1 would make
    // them differ. Undefined and null equal each other but not 0, although all three convert to
    // false.
    const Case cases[] = {
        {undefined, null, true},
        {null, undefined, true},
        {null, null, true},
        {plume::ASValue(0.0), null, false},
        {plume::ASValue("1"), plume::ASValue(1.0), true},
        {plume::ASValue(1.0), plume::ASValue("1"), true},
        {plume::ASValue(true), plume::ASValue("1"), true},
        {plume::ASValue(true), plume::ASValue(2.0), true},
        {plume::ASValue(false), plume::ASValue(0.0), true},
        {nan, nan, false},
        {plume::ASValue(0.0), plume::ASValue(-0.0), true},
        {plume::ASValue("a"), plume::ASValue("A"), false},
        {plume::ASValue("a"), plume::ASValue("a"), true},
        {undefined, plume::ASValue(0.0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << text(c.a) << " == " << text(c.b);
        // The opposite operator is checked on its own, which matters for NaN: it is unequal to
        // itself, so != must give true.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(PlumeASValueTest, TypeofNamesTheKind) {
    plume::ASValue null;
    null.setObject(nullptr);
    // Null has its own name here, where ECMAScript's typeof says "object".
    EXPECT_STREQ(null.typeOf(), "null");
    EXPECT_STREQ(plume::ASValue().typeOf(), "undefined");
    EXPECT_STREQ(plume::ASValue(1.0).typeOf(), "number");
    EXPECT_STREQ(plume::ASValue("x").typeOf(), "string");
    EXPECT_STREQ(plume::ASValue(false).typeOf(), "boolean");
    plume::ASValue function;
    // A function value without native code still counts as a function, since the kind decides and
    // not what it would run.
    function.setCppFunction(nullptr);
    EXPECT_STREQ(function.typeOf(), "function");
    EXPECT_STREQ(plume::ASValue(new plume::ASObject(nullptr)).typeOf(), "object");
}

TEST(PlumeASValueTest, StringsAreOwnedOrReferredToAndEveryBlockGoesBack) {
    testsupport::PlumeCountingHooks hooks;
    {
        // The value made from this name points at its characters, so the name must outlive it;
        // being declared first, it is destroyed last.
        plume::PermanentString name(plume::String("width"));
        plume::ASValue permanent(name);
        EXPECT_EQ(permanent.getType(), plume::ASValue::PERMANENT_STRING);
        EXPECT_EQ(permanent.toString(), name.c_str()) << "referred to, not copied";
        plume::ASValue owned("a text longer than fourteen");
        EXPECT_EQ(owned.getType(), plume::ASValue::OWNED_STRING);
        const size_t before = hooks.allocated();
        owned.setString("another text longer than fourteen");
        EXPECT_EQ(hooks.allocated(), before + 1) << "only the heap text grows, the owned string stays";
        // Assigning a value to itself must not release the text before it has been copied.
        owned = owned;
        EXPECT_STREQ(owned.toString(), "another text longer than fourteen");
        plume::ASValue copy(owned);
        EXPECT_NE(copy.toString(), owned.toString());
        plume::ASValue object(new plume::ASObject(nullptr));
        // The value holds the only reference, so dropping it before taking it again would destroy
        // the object, and taking it without dropping would leave a count of 2.
        object = object;
        EXPECT_EQ(object.toObject()->getRefCount(), 1);
    }
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeASValueTest, WideTextBecomesAnOwnedUtf8String) {
    // The zero ends the text. 0xE9 needs two bytes in UTF-8: its upper bits give 0xC0 + 3 = 0xC3,
    // its lower six give 0x80 + 0x29 = 0xA9.
    const uint16_t wide[] = {'h', 0xE9, 0};
    EXPECT_STREQ(plume::ASValue(wide).toString(), "h\xC3\xA9");
}

} // namespace
