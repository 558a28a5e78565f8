/*
 * Exercises the script Array class in two ways: through assembled scripts and through direct
 * native calls by method name. Scripts push arguments in reverse, then the count, the object and
 * the method name, so the value pushed last comes first. The fixture's text helpers turn a
 * resulting array into comma-separated text for comparison. The last test builds its own player
 * instead, because it checks that reference cycles disappear when the player does.
 */
#include "AS2Fixture.h"

#include "plume/base/String.h"
#include "plume/script/ASArray.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "support/PlumeCountingHooks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using plume::ASArray;
using plume::ASValue;

class AS2ArrayTest : public plumetest::AS2Test {
protected:
    ASArray* array(const char* name) {
        // A missing variable or one of another class gives null, so the cast is made only on a
        // real array.
        plume::ASObject* object = variable(name).toObject();
        return object && object->is(plume::CLASS_ARRAY) ? static_cast<ASArray*>(object) : nullptr;
    }
    // The elements' full texts joined by commas.
    std::string text(const ASValue& value) {
        plume::ASObject* object = value.toObject();
        // The question mark tells a value that is no array from an empty array, whose text is
        // empty.
        return object && object->is(plume::CLASS_ARRAY) ? static_cast<ASArray*>(object)->toString() : "?";
    }
    std::string text(const char* name) { return text(variable(name)); }
    // Returns a bare pointer. The tests wrap it in an ASValue at once and keep that in scope for
    // as long as they use the array.
    ASArray* make(std::initializer_list<ASValue> values) {
        ASArray* made = new ASArray(player.get());
        for (const ASValue& value : values)
            made->push(value);
        return made;
    }
    ASValue call(ASArray* self, const char* method, std::initializer_list<ASValue> args) {
        // The native call wants a pointer and a count, so the arguments are copied into a vector
        // that lasts until it returns. They stand in reading order here, not reversed as in a
        // script.
        const std::vector<ASValue> list(args);
        ASValue result;
        plume::call_method_by_name(&result, &env, self, method, list.data(), int32_t(list.size()));
        return result;
    }
};

TEST_F(AS2ArrayTest, SortComparesTextsNumbersOrCaseFoldedTexts) {
    // initarray takes the top value first, so a starts as 3,1,2, and so does n. Without arguments
    // the sort leaves the numbers of a in that order; NUMERIC orders them. The arrays c and d
    // start as b,A,a: ignoring case, A and a tie and keep their order, while DESCENDING puts a
    // before A.
    run(R"(push "a", 2, 1, 3, 3; initarray; setvariable
           push 0, "a"; getvariable; push "sort"; callmethod; pop
           push "n", 2, 1, 3, 3; initarray; setvariable
           push "Array"; getvariable; push "NUMERIC"; getmember; push 1, "n"; getvariable; push "sort"; callmethod; pop
           push "c", "a", "A", "b", 3; initarray; setvariable
           push "Array"; getvariable; push "CASEINSENSITIVE"; getmember; push 1, "c"; getvariable; push "sort"; callmethod; pop
           push "d", "a", "A", "b", 3; initarray; setvariable
           push "Array"; getvariable; push "DESCENDING"; getmember; push 1, "d"; getvariable; push "sort"; callmethod; pop)");
    EXPECT_EQ(text("a"), "3,1,2");
    EXPECT_EQ(text("n"), "1,2,3");
    EXPECT_EQ(text("c"), "A,a,b");
    EXPECT_EQ(text("d"), "b,a,A");
}

TEST_F(AS2ArrayTest, ACompareFunctionPutsAFirstOnlyWhenItAnswersOne) {
    // Only an answer of exactly one counts, not its sign. The array small starts as 2,1, whose
    // difference is 1, and is reordered; large starts as 5,1, whose difference is 4, and stays as
    // it is.
    run(R"(function2 minus(r1:a, r2:b) regs=2 { push r:1, r:2; subtract; return }
           push "small", 1, 2, 2; initarray; setvariable
           push "large", 1, 5, 2; initarray; setvariable
           push "minus"; getvariable; push 1, "small"; getvariable; push "sort"; callmethod; pop
           push "minus"; getvariable; push 1, "large"; getvariable; push "sort"; callmethod; pop)");
    EXPECT_EQ(text("small"), "1,2");
    EXPECT_EQ(text("large"), "5,1");
}

TEST_F(AS2ArrayTest, ACompareFunctionAnsweringAtRandomOrGrowingTheArrayOnlyReordersIt) {
    // The first function answers -1, 0 or 1 without regard to its arguments, which no consistent
    // order allows. The second pushes a 9 onto the array being sorted at each call.
    std::string script = R"(function2 random() regs=0 { push 3; randomnumber; push 1; subtract; return }
                            function2 grows() regs=0 { push 9, 1, "a"; getvariable; push "push"; callmethod; pop; push 1; return }
                            )";
    std::string literal = "push \"a\"";
    for (int i = 0; i < 40; ++i)
        literal += ", " + std::to_string(i);
    // The final 40 is the element count for initarray, not an element.
    script += literal + ", 40; initarray; setvariable\n";
    script += R"(push "random"; getvariable; push 1, "a"; getvariable; push "sort"; callmethod; pop
                 push "grows"; getvariable; push 1, "a"; getvariable; push "sort"; callmethod; pop)";
    run(script);
    ASArray* a = array("a");
    ASSERT_TRUE(a);
    std::vector<double> numbers;
    for (const ASValue& value : a->elements())
        numbers.push_back(value.toNumber());
    // The order after such sorts is arbitrary, so only the contents are compared. They must be
    // exactly 0 to 39: nothing lost or doubled, and no 9 left over from the pushes made during the
    // sort.
    std::sort(numbers.begin(), numbers.end());
    std::vector<double> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(i);
    EXPECT_EQ(numbers, expected);
}

TEST_F(AS2ArrayTest, SpliceSliceJoinAndConcatFollowTheirCases) {
    ASArray* a = make({ASValue(1), ASValue(2), ASValue(3)});
    const ASValue keep(static_cast<plume::ASObject*>(a));
    // splice answers with the removed elements and changes the array in place.
    EXPECT_EQ(text(call(a, "splice", {ASValue(1), ASValue(1), ASValue("x")})), "2");
    EXPECT_EQ(text(keep), "1,x,3");
    // A start equal to the size inserts nothing, so y does not appear.
    EXPECT_EQ(text(call(a, "splice", {ASValue(3), ASValue(0), ASValue("y")})), "");
    EXPECT_EQ(text(keep), "1,x,3");
    EXPECT_EQ(text(call(a, "splice", {ASValue(1), ASValue(-1)})), "");
    // join gives numbers an empty text, and only x shows between the separators. The fixture's
    // text helper uses toString instead, which writes numbers out.
    EXPECT_STREQ(call(a, "join", {}).toString(), ",x,");
    EXPECT_STREQ(call(a, "join", {ASValue("-")}).toString(), "-x-");
    // Without arguments splice removes everything and hands it back.
    EXPECT_EQ(text(call(a, "splice", {})), "1,x,3");
    EXPECT_EQ(a->size(), 0);

    ASArray* four = make({ASValue(1), ASValue(2), ASValue(3), ASValue(4)});
    const ASValue keepFour(static_cast<plume::ASObject*>(four));
    // A negative start counts from the end: 4 - 2 is 2, so the slice begins at the third element.
    EXPECT_EQ(text(call(four, "slice", {ASValue(-2)})), "3,4");
    EXPECT_EQ(text(call(four, "slice", {ASValue(2), ASValue(1)})), "");
    ASArray* tail = make({ASValue(4), ASValue(5)});
    const ASValue keepTail(static_cast<plume::ASObject*>(tail));
    ASArray* pair = make({ASValue(1), ASValue(2)});
    const ASValue keepPair(static_cast<plume::ASObject*>(pair));
    // concat takes over the elements of an array argument but leaves out the plain 3.
    EXPECT_EQ(text(call(pair, "concat", {ASValue(3), keepTail})), "1,2,4,5");
    EXPECT_TRUE(call(pair, "reverse", {}).isUndefined());
    EXPECT_EQ(text(keepPair), "2,1");
    EXPECT_EQ(call(pair, "sort", {}).toObject(), pair);
}

TEST_F(AS2ArrayTest, ShiftUnshiftPushAndPopMoveTheEnds) {
    ASArray* a = make({ASValue(1), ASValue(2)});
    const ASValue keep(static_cast<plume::ASObject*>(a));
    EXPECT_EQ(call(a, "push", {ASValue(3)}).toNumber(), 3);
    // push and unshift answer with the new length, and unshift keeps its arguments in their given
    // order at the front.
    EXPECT_EQ(call(a, "unshift", {ASValue(-1), ASValue(0)}).toNumber(), 5);
    EXPECT_EQ(text(keep), "-1,0,1,2,3");
    EXPECT_EQ(call(a, "shift", {}).toNumber(), -1);
    EXPECT_EQ(call(a, "pop", {}).toNumber(), 3);
    EXPECT_EQ(text(keep), "0,1,2");
    ASArray* empty = make({});
    const ASValue keepEmpty(static_cast<plume::ASObject*>(empty));
    EXPECT_TRUE(call(empty, "pop", {}).isUndefined());
    EXPECT_TRUE(call(empty, "shift", {}).isUndefined());
}

TEST_F(AS2ArrayTest, TheConstructorTakesACountOrItsArguments) {
    // A single number is a length: 3 makes three undefined elements and -2 makes none. A single
    // text, or the NaN from dividing zero by zero, becomes the only element instead. Two arguments
    // are elements, 4 first because it was pushed last.
    run(R"(push "three", 3, 1, "Array"; newobject; setvariable
           push "text", "3", 1, "Array"; newobject; setvariable
           push "negative", -2, 1, "Array"; newobject; setvariable
           push "nan", 0.0, 0.0; divide; push 1, "Array"; newobject; setvariable
           push "two", 5, 4, 2, "Array"; newobject; setvariable)");
    ASSERT_TRUE(array("three"));
    EXPECT_EQ(array("three")->size(), 3);
    EXPECT_TRUE(array("three")->elements()[2].isUndefined());
    EXPECT_EQ(text("text"), "3");
    EXPECT_EQ(array("negative")->size(), 0);
    ASSERT_EQ(array("nan")->size(), 1);
    EXPECT_TRUE(std::isnan(array("nan")->elements()[0].toNumber()));
    EXPECT_EQ(text("two"), "4,5");
}

TEST_F(AS2ArrayTest, DigitNamesReadElementsAndOtherNamesAreMembers) {
    ASArray* a = make({ASValue(10), ASValue(11), ASValue(12)});
    const ASValue keep(static_cast<plume::ASObject*>(a));
    ASValue out;
    // Leading zeros do not matter, and the empty name below reads element 0.
    for (const char* name : {"2", "002"}) {
        ASSERT_TRUE(a->getMemberByName(plume::String(name), &out)) << name;
        EXPECT_EQ(out.toNumber(), 12) << name;
    }
    ASSERT_TRUE(a->getMemberByName(plume::String(""), &out));
    EXPECT_EQ(out.toNumber(), 10);
    // A name with a minus sign is no index, and writing length does not resize the array.
    a->setMember(plume::String("-1"), ASValue(5));
    EXPECT_EQ(a->size(), 3);
    a->setMember(plume::String("length"), ASValue(0));
    EXPECT_EQ(a->size(), 3);
    // Writing index 5 grows the array from 3 to 6 elements.
    a->setMember(ASValue(5), ASValue(1));
    EXPECT_EQ(a->size(), 6);
    EXPECT_FALSE(a->setMember(ASValue(-1), ASValue(1)));
    // kMaxLength is the first index refused for being too large; a refused write leaves the size
    // alone.
    EXPECT_FALSE(a->setMember(ASValue(double(ASArray::kMaxLength)), ASValue(1)));
    EXPECT_EQ(a->size(), 6);
}

TEST_F(AS2ArrayTest, SortOnOrdersByAMemberOfEachElement) {
    // The objects are taken from the stack in the order 2, 1, 3, so the expected 1, 2, 3 needs a
    // real reordering.
    run(R"(push "a"
           push "n", 3, 1; initobject; push "n", 1, 1; initobject; push "n", 2, 1; initobject; push 3; initarray
           setvariable
           push 16, "n", 2, "a"; getvariable; push "sortOn"; callmethod; pop)");
    ASArray* a = array("a");
    ASSERT_TRUE(a);
    std::vector<double> order;
    for (const ASValue& element : a->elements()) {
        ASValue n;
        element.toObject()->getMemberByName(plume::String("n"), &n);
        order.push_back(n.toNumber());
    }
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3}));
}

} // namespace

namespace {

TEST(AS2ArrayCollectorTest, AnArrayThatHoldsItselfAndAFunctionInsideAWithGoWithThePlayer) {
    // The shared tables are built before the counting hooks and cleared after the check, so that
    // the count concerns what the player made.
    plume::buildBuiltinMemberTables();
    plume::buildStandardMembers();
    testsupport::PlumeCountingHooks hooks;
    {
        // This scope ends before the check. Its locals go in reverse order: buffer and environment
        // first, then the target and the player, and the host last.
        testsupport::PlumeRecordingHost host;
        plume::smart_ptr<plume::Player> player(new plume::Player);
        plume::smart_ptr<plume::ASObject> target(new plume::ASObject(player.get()));
        plume::ASEnvironment env(player.get());
        env.setTarget(target.get());
        const std::string bytes = swf::assemble(R"(
            push "a", 0; initarray; setvariable
            push "a"; getvariable; push 1, "a"; getvariable; push "push"; callmethod; pop
            push "o", 0; initobject; setvariable
            push "o"; getvariable; with {
              push "o"; getvariable; push "f"
              function () { }
              setmember
            })");
        plume::ActionBuffer buffer;
        buffer.assign(bytes.data(), int32_t(bytes.size()));
        buffer.execute(&env);
        // Proves that the script ran; otherwise a count of zero would say nothing about cycles.
        ASSERT_TRUE(target->hasOwnMember(plume::String("a")));
        env.setTarget(nullptr);
    }
    EXPECT_EQ(hooks.live(), 0u);
    plume::clearNatives();
    plume::clearStandardMembers();
}

} // namespace
