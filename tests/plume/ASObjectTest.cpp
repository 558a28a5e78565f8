/*
 * Exercises the script object's member table directly: spelling and order of names, flags,
 * natives, prototypes, accessor properties, copying and dumping. Lookups by name try the
 * registered natives before the object's own members, and go on to the prototype when both fail.
 * The registry of natives is shared by all objects, so the fixture clears it after each test. The
 * accessor functions also work on shared variables, which the property test sets through the
 * setter before it reads them.
 */
#include "plume/script/ASObject.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASProperty.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
using plume::String;

// The names are read with the toString that never converts, so a name that was not a string would
// show up here as an empty text.
std::vector<std::string> enumerated(plume::ASObject* object) {
    plume::array<ASValue> names;
    object->enumerate(&names);
    std::vector<std::string> texts;
    for (const ASValue& name : names)
        texts.push_back(name.toString());
    return texts;
}

class PlumeASObjectTest : public ::testing::Test {
protected:
    // A native left registered would hide members of the same name in the tests that follow.
    ~PlumeASObjectTest() override { plume::clearNatives(); }
    plume::smart_ptr<plume::Player> player{new plume::Player};
};

TEST_F(PlumeASObjectTest, MembersEnumerateInTheTablesSlotOrder) {
    plume::ASObject* object = new plume::ASObject(player.get());
    for (const char* name : {"x", "y", "width", "height", "name", "onPress"})
        object->setMember(String(name), ASValue(1.0));
    // This is neither the order of insertion nor the alphabet: x went in first and comes out
    // fourth. A change in how the table places names shows up here.
    const std::vector<std::string> expected = {"name", "onPress", "y", "x", "height", "width"};
    EXPECT_EQ(enumerated(object), expected);
}

// The second write finds the member Foo under foo and changes only its value, so one member is
// left, with the value 2 and the first spelling.
TEST_F(PlumeASObjectTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    plume::ASObject* object = new plume::ASObject(player.get());
    object->setMember(String("Foo"), ASValue(1.0));
    object->setMember(String("foo"), ASValue(2.0));
    EXPECT_EQ(object->memberCount(), 1);
    ASValue value;
    ASSERT_TRUE(object->getMemberByName(String("FOO"), &value));
    EXPECT_EQ(value.toNumber(), 2);
    EXPECT_EQ(enumerated(object), std::vector<std::string>{"Foo"});
}

TEST_F(PlumeASObjectTest, HiddenMembersAreNotEnumerated) {
    plume::ASObject* object = new plume::ASObject(player.get());
    object->builtinMember(String("method"), ASValue(1.0));
    object->setMember(String("plain"), ASValue(2.0));
    EXPECT_EQ(enumerated(object), std::vector<std::string>{"plain"});
}

int nativeCalls = 0;
void countingNative(const plume::FunctionCall&) {
    ++nativeCalls;
}

// Writing and reading take different paths here: setMember stores 5 in the object's own table,
// while the lookup stops at the native before it gets there.
TEST_F(PlumeASObjectTest, ANativeHidesAnOwnMemberThatSetMemberStillWrites) {
    plume::registerNative("foo", &countingNative);
    plume::ASObject* object = new plume::ASObject(player.get());
    object->setMember(String("foo"), ASValue(5.0));
    ASValue value;
    ASSERT_TRUE(object->getMemberByName(String("FOO"), &value));
    EXPECT_TRUE(value.isFunction());
    // With the registry empty, the same lookup reaches the own member, so natives are consulted at
    // each read and not copied into the object.
    plume::clearNatives();
    ASSERT_TRUE(object->getMemberByName(String("foo"), &value));
    EXPECT_EQ(value.toNumber(), 5) << "the own member was written all along";
}

TEST_F(PlumeASObjectTest, RegisteringANameAgainInOtherCaseReplacesTheNative) {
    plume::registerNative("NativeShowHelp", &countingNative);
    // A null native replaces the entry but does not remove it: the name is still found afterwards,
    // as a function without native code.
    plume::registerNative("nativeshowhelp", nullptr);
    ASValue value;
    ASSERT_TRUE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, String("NATIVESHOWHELP"), &value));
    EXPECT_EQ(static_cast<plume::ASCppFunction*>(value.toObject())->getNative(), nullptr);
}

TEST_F(PlumeASObjectTest, AReadOnlyMemberKeepsItsValueAndStillDeletes) {
    plume::ASObject* object = new plume::ASObject(player.get());
    ASValue locked(1.0);
    // The flag is set on the value before it is stored and goes into the table with it. The later
    // write of 2 is then dropped without an error.
    locked.setFlags(ASValue::READ_ONLY);
    object->setMember(String("k"), locked);
    object->setMember(String("k"), ASValue(2.0));
    ASValue value;
    ASSERT_TRUE(object->getMemberByName(String("k"), &value));
    EXPECT_EQ(value.toNumber(), 1);
    // The flag guards against writing only. Deleting ignores it, and matches names without regard
    // to case like the lookups; a second delete finds nothing and returns false.
    EXPECT_TRUE(object->deleteMember(String("K")));
    EXPECT_FALSE(object->getMemberByName(String("k"), &value));
    EXPECT_FALSE(object->deleteMember(String("k")));
}

TEST_F(PlumeASObjectTest, LookupsFollowThePrototypeChainAndStandardMembersComeFirst) {
    plume::ASObject* base = new plume::ASObject(player.get());
    base->setMember(String("shared"), ASValue(7.0));
    plume::ASObject* object = new plume::ASObject(player.get());
    object->setPrototype(base);
    ASValue value;
    ASSERT_TRUE(object->getMemberByName(String("shared"), &value));
    EXPECT_EQ(value.toNumber(), 7);
    EXPECT_FALSE(object->getMemberByName(String("missing"), &value));

    // A function gets a prototype object of its own even without native code, and getMember
    // answers the name `prototype` with that object.
    plume::ASCppFunction* function = new plume::ASCppFunction(player.get(), nullptr);
    ASSERT_TRUE(function->getMember(ASValue("prototype"), &value));
    EXPECT_EQ(value.toObject(), function->getPrototype()) << "the standard member, not a named one";
}

// The accessors are plain functions with no object state to keep, so the stored number and the
// count of reads live out here where the test can see them.
int32_t propertyReads = 0;
double propertyStore = 0;
void readProperty(const plume::FunctionCall& call) {
    ++propertyReads;
    call.result->setNumber(propertyStore);
}
void writeProperty(const plume::FunctionCall& call) {
    propertyStore = call.arg(0).toNumber();
}

TEST_F(PlumeASObjectTest, APropertyMemberRunsItsAccessorsAndACopyReadsIt) {
    ASValue getter, setter;
    getter.setCppFunction(&readProperty);
    setter.setCppFunction(&writeProperty);
    plume::ASObject* object = new plume::ASObject(player.get());
    ASValue property;
    // With a null target the property is not tied to an object yet. Looking it up by name binds it
    // to the object it was read from, as the target check below shows.
    property.setProperty(new plume::ASProperty(getter, setter), nullptr);
    object->setMember(String("p"), property);
    // The name already holds a property, so this assignment runs the setter with 3 instead of
    // replacing the member.
    object->setMember(String("p"), ASValue(3.0));
    EXPECT_EQ(propertyStore, 3);
    ASValue bound;
    ASSERT_TRUE(object->getMemberByName(String("p"), &bound));
    EXPECT_EQ(bound.getPropertyTarget(), object);
    EXPECT_STREQ(bound.typeOf(), "number");
    // Counted after typeOf, which names the type of the getter's value, so that the difference of
    // one below belongs to the copy alone. The copy is a plain number, and converting it does not
    // run the getter again.
    const int32_t reads = propertyReads;
    const ASValue copy(bound);
    EXPECT_EQ(copy.getType(), ASValue::NUMBER) << "copying a bound property stores its current value";
    EXPECT_EQ(copy.toNumber(), 3);
    EXPECT_EQ(propertyReads, reads + 1);
}

TEST_F(PlumeASObjectTest, CreateProtoCopiesThePrototypesMembersButOwnMembersWin) {
    plume::ASCppFunction* constructor = new plume::ASCppFunction(player.get(), nullptr);
    constructor->getPrototype()->setMember(String("a"), ASValue(1.0));
    constructor->getPrototype()->setMember(String("b"), ASValue(2.0));
    plume::ASObject* object = new plume::ASObject(player.get());
    object->setMember(String("b"), ASValue(20.0));
    const ASValue constructorValue(static_cast<plume::ASObject*>(constructor));
    // The object gets a new proto filled from the constructor's prototype. There a is 1 and b is
    // 2, but the object already has its own b, so a reads 1 and b stays 20. The constructor is
    // remembered as well, which is what getConstructor returns.
    plume::ASObject* proto = object->createProto(constructorValue);
    EXPECT_EQ(object->getProto(), proto);
    ASValue value;
    ASSERT_TRUE(object->getMemberByName(String("a"), &value));
    EXPECT_EQ(value.toNumber(), 1);
    ASSERT_TRUE(object->getMemberByName(String("b"), &value));
    EXPECT_EQ(value.toNumber(), 20);
    ASSERT_TRUE(object->getConstructor(&value));
    EXPECT_EQ(value.toObject(), constructor);
    EXPECT_TRUE(object->instanceOf(constructor));
    EXPECT_TRUE(ASValue(object).instanceOf(constructor));
    // Another function has another prototype, so having been given some constructor is not enough
    // to match.
    EXPECT_FALSE(object->instanceOf(new plume::ASCppFunction(player.get(), &countingNative)));
}

TEST_F(PlumeASObjectTest, CopyToCarriesTheFlags) {
    plume::ASObject* source = new plume::ASObject(player.get());
    source->builtinMember(String("hidden"), ASValue(1.0));
    plume::ASObject* target = new plume::ASObject(player.get());
    source->copyTo(target);
    // An empty enumeration alone would also fit a copy that did nothing. Finding the member by
    // name shows that it arrived and is still hidden.
    EXPECT_TRUE(enumerated(target).empty());
    ASValue value;
    EXPECT_TRUE(target->getMemberByName(String("hidden"), &value));
}

} // namespace

namespace {

// The text of %p differs between platforms, so the expected lines are built with the same
// conversion instead of a fixed format.
std::string pointerText(const void* pointer) {
    char text[64];
    std::snprintf(text, sizeof(text), "%p", pointer);
    return text;
}

// Every member kind has its line, in the table's order, under the indent and two blanks; the prototype
// is dumped with that indent, so two blanks deeper.
TEST_F(PlumeASObjectTest, DumpPrintsTheObjectItsMembersAndItsPrototype) {
    plume::ASObject* object = new plume::ASObject(player.get());
    plume::ASObject* proto = new plume::ASObject(player.get());
    plume::ASObject* other = new plume::ASObject(player.get());
    object->setPrototype(proto);
    ASValue native;
    native.setCppFunction(&writeProperty);
    plume::ASFunction* function = native.toFunction();
    ASValue property;
    // The undefined setter has no function behind it, which is why the dump is expected to show a
    // null pointer for it.
    plume::ASProperty* accessors = new plume::ASProperty(native, ASValue());
    property.setProperty(accessors, nullptr); // an unbound property is stored as it is
    object->setMember(String("text"), ASValue("hello"));
    object->setMember(String("number"), ASValue(4.0));
    object->setMember(String("call"), native);
    object->setMember(String("other"), ASValue(other));
    object->setMember(String("accessor"), property);
    proto->setMember(String("inherited"), ASValue("yes"));
    // The given indent is two blanks and the dump adds two, so the object's lines start with four.
    // The prototype is dumped with those four as its indent, and its lines start with six.
    const std::string indent = "    ";
    // The number's line ends after the colon because the dump does not convert the 4 to text. The
    // accessor's target is null because the dump prints the stored property, without the binding
    // that a lookup by name does.
    const std::map<std::string, std::string> memberLines = {
        {"text", indent + "text: hello\n"},
        {"number", indent + "number: \n"},
        {"call", indent + "call: <ASCppFunction 0x" + pointerText(function) + ">\n"},
        {"other", indent + "other: <ASObject 0x" + pointerText(other) + ">\n"},
        {"accessor", indent + "accessor: <ASProperty 0x" + pointerText(accessors) + ", target 0x" +
                         pointerText(nullptr) + ", getter 0x" + pointerText(function) + ", setter 0x" +
                         pointerText(nullptr) + ">\n"},
    };
    std::vector<std::string> expected = {indent + "*** object 0x" + pointerText(object) + " ***\n"};
    // The lines follow the object's own enumeration, so the test does not depend on a particular
    // table order. A name without an entry in the map makes `at` throw.
    for (const std::string& name : enumerated(object))
        expected.push_back(memberLines.at(name));
    expected.push_back(indent + "  *** object 0x" + pointerText(proto) + " ***\n");
    expected.push_back(indent + "  inherited: yes\n");

    testsupport::LogCapture log;
    // The indent is a named variable because the dump changes it in place on the way down, and its
    // value is checked again afterwards.
    String given("  ");
    object->dump(given);
    EXPECT_EQ(expected, log.textsOf(twf::kStandardOutput));
    EXPECT_STREQ("  ", given.c_str()) << "the indent is restored";
}

} // namespace
