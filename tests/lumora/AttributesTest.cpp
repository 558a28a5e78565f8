/*
 * Checks the attribute container: named attributes in a tree of contexts, of which one is current
 * at a time. Adding, setting, look-ups and counts act on the current context, and pushing,
 * entering and popping move it, so a test has to pop as often as it pushes to get back to the
 * root. Look-ups by name take the first match, and absent names or bad indices are answered with
 * fixed defaults instead of errors. The conversions come from the attribute kinds; these tests are
 * about finding, replacing and removing, and about the defaults.
 */
#include "lumora/io/CAttributes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::io;

// GoogleTest builds a new fixture for each test, so each one starts with an empty root context.
// The container is made without a driver.
class AttributesTest : public ::testing::Test {
protected:
    boost::intrusive_ptr<CAttributes> attributes{new CAttributes()};
};

TEST_F(AttributesTest, AddingNeverMergesAndLookUpsFindTheFirst) {
    attributes->addInt("Id", 1, false);
    attributes->addInt("Id", 2, false);
    EXPECT_EQ(attributes->getAttributeCount(), 2u);
    EXPECT_EQ(attributes->getAttributeAsInt("Id"), 1);
    EXPECT_EQ(attributes->findAttribute("Id"), 0);
    // The second "Id" is hidden from look-ups by name and can be reached by its index alone.
    EXPECT_EQ(attributes->getAttributeAsInt(1), 2);
    // Names must match in case and in full length: neither "id" nor "I" finds "Id".
    EXPECT_EQ(attributes->getAttributeAsInt("id"), 0);
    EXPECT_FALSE(attributes->existsAttribute("id"));
    EXPECT_FALSE(attributes->existsAttribute("I"));
    // With two attributes, index 2 is the first one past the end. Such an index and a negative one
    // give a null name and the value 0.
    EXPECT_EQ(attributes->getAttributeName(2), nullptr);
    EXPECT_EQ(attributes->getAttributeName(-1), nullptr);
    EXPECT_EQ(attributes->getAttributeAsInt(-1), 0);
}

TEST_F(AttributesTest, SettingAnAbsentNameAppendsAndAPresentOneConverts) {
    attributes->setAttributeAsInt("Width", 64);
    EXPECT_EQ(attributes->getAttributeType("Width"), ATTR_INT);
    EXPECT_EQ(std::wstring(attributes->getAttributeTypeName("Width")), L"int");
    // Setting a present name converts the value to the kind already there. The text "128" becomes
    // the number 128, and the attribute stays an int.
    attributes->setAttributeAsString("Width", "128");
    EXPECT_EQ(attributes->getAttributeAsInt("Width"), 128);
    EXPECT_EQ(attributes->getAttributeAsString("Width"), "128");
    EXPECT_EQ(attributes->getAttributeType("Width"), ATTR_INT);
}

TEST_F(AttributesTest, NullTextRemovesTheAttribute) {
    attributes->addString("Name", "a", false);
    attributes->addInt("After", 5, false);
    // Null means removal, so later attributes move down: "After" goes from index 1 to index 0.
    // Code that holds indices across such a call would look at the wrong attribute.
    attributes->setAttributeAsString("Name", nullptr);
    EXPECT_EQ(attributes->getAttributeCount(), 1u);
    EXPECT_EQ(attributes->getAttributeAsInt(0), 5);
    // Removing a name that is absent does nothing; in particular it does not append an empty
    // attribute, as setting real text would.
    attributes->setAttributeAsString("Name", nullptr);
    attributes->setAttributeAsWideString("Other", nullptr);
    EXPECT_EQ(attributes->getAttributeCount(), 1u);
    // Adding differs from setting: here null text creates an attribute with an empty string.
    attributes->addString("Empty", nullptr, false);
    EXPECT_EQ(attributes->getAttributeAsString("Empty"), "");
}

TEST_F(AttributesTest, AbsentNamesAnswerTheContainerDefaults) {
    // The default is not the identity rotation, which would be (0, 0, 0, 1).
    const core::quaternion q = attributes->getAttributeAsQuaternion("none");
    EXPECT_EQ(q, core::quaternion(0, 1, 0, 0));
    // The two colour defaults differ in alpha: the float colour is opaque black, the 8-bit colour
    // is fully transparent.
    EXPECT_EQ(attributes->getAttributeAsColorf("none"), video::SColorf(0, 0, 0, 1));
    EXPECT_EQ(attributes->getAttributeAsColor("none"), video::SColor(0, 0, 0, 0));
    EXPECT_TRUE(attributes->getAttributeAsMatrix("none").isIdentity());
    const core::plane3d<float> plane = attributes->getAttributeAsPlane("none");
    EXPECT_EQ(plane.Normal, core::vector3d<float>(0, 1, 0));
    EXPECT_EQ(plane.D, 0.0f);
    // D is negative zero. That compares equal to 0, so the line above cannot see the sign, and the
    // sign bit is checked separately.
    EXPECT_TRUE(std::signbit(plane.D));
    EXPECT_EQ(attributes->getAttributeAsBox3d("none"), core::aabbox3d<float>(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(attributes->getAttributeAsEnum("none"), nullptr);
    const char* const literals[] = {"a", nullptr};
    EXPECT_EQ(attributes->getAttributeAsEnumIndex("none", literals), -1);
    EXPECT_EQ(attributes->getAttributeType("none"), ATTR_UNKNOWN);
    // Pins the number behind ATTR_UNKNOWN, so that inserting or removing a kind before it is
    // noticed.
    EXPECT_EQ(attributes->getAttributeType("none"), 29);
    EXPECT_EQ(std::wstring(attributes->getAttributeTypeName("none")), L"unknown");
    // An absent name writes just the terminator; the rest of the buffer keeps its contents.
    char target[4] = {'x', 'x', 'x', 'x'};
    attributes->getAttributeAsString("none", target, sizeof(target));
    EXPECT_EQ(target[0], '\0');
    EXPECT_EQ(target[1], 'x');
    EXPECT_EQ(attributes->getAttributeAsTexture("none"), nullptr);
    EXPECT_EQ(attributes->getAttributeAsUserPointer("none"), nullptr);
}

TEST_F(AttributesTest, CopiesIntoBuffersAreCutToTheirSize) {
    attributes->addString("Long", "abcdefgh", false);
    char narrow[5] = {'x', 'x', 'x', 'x', 'x'};
    // The size passed is 4 although the array has five elements: three characters and the
    // terminator fit, and the fifth element shows that nothing goes beyond.
    attributes->getAttributeAsString("Long", narrow, 4);
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(narrow[4], 'x');
    wchar_t wide[4];
    // The size counts characters, not bytes, so 4 is right for four wide characters.
    attributes->getAttributeAsWideString("Long", wide, 4);
    EXPECT_EQ(std::wstring(wide), L"abc");
    char whole[16];
    attributes->getAttributeAsString("Long", whole, sizeof(whole));
    EXPECT_STREQ(whole, "abcdefgh");
}

TEST_F(AttributesTest, ContextsAreCreatedOnceAndWalkedByIndex) {
    attributes->addInt("Root", 1, false);
    attributes->pushContext("Light");
    attributes->addFloat("Radius", 2.5f, false);
    attributes->popContext();
    // Pushing a name that exists enters that context again. Radius is still there, and the root
    // has one child, not two.
    attributes->pushContext("Light");
    EXPECT_EQ(attributes->getAttributeAsFloat("Radius"), 2.5f);
    attributes->popContext();
    EXPECT_EQ(attributes->getChildContextCount(), 1u);

    attributes->pushContext("Sampling State");
    attributes->addInt("a", 1, false);
    attributes->addInt("b", 2, false);
    // Counts cover the current context alone: two here, and one again after the pop, for "Root".
    EXPECT_EQ(attributes->getAttributeCount(), 2u);
    EXPECT_EQ(attributes->getContextName(), "Sampling State");
    attributes->popContext();
    EXPECT_EQ(attributes->getAttributeCount(), 1u);

    struct Case {
        int number;
        const char* name;
    };
    // The name is "group" followed by the number in decimal, sign included.
    for (const Case& c : {Case{3, "group3"}, Case{-1, "group-1"}, Case{12, "group12"}}) {
        attributes->pushGroup(c.number);
        EXPECT_EQ(attributes->getContextName(), c.name);
        attributes->popContext();
    }
    attributes->pushContext("Light", 2);
    EXPECT_EQ(attributes->getContextName(), "Light2");
    attributes->popContext();

    // Children are numbered in the order in which they were created, so index 0 is "Light".
    attributes->enterChildContext(0);
    EXPECT_EQ(attributes->getContextName(), "Light");
    attributes->popContext();
    // An index without a child leaves the current context where it is. No pop may follow such a
    // call on a deeper level, or it would leave the parent too.
    attributes->enterChildContext(99);
    EXPECT_EQ(attributes->getContextName(), "");
}

TEST_F(AttributesTest, PopAtTheRootKeepsTheRootCurrent) {
    attributes->addInt("Root", 1, false);
    // Popping more often than pushing is harmless: the root stays current and later additions
    // still go there.
    attributes->popContext();
    attributes->popContext();
    EXPECT_EQ(attributes->getContextName(), "");
    EXPECT_EQ(attributes->getAttributeAsInt("Root"), 1);
    attributes->addInt("Next", 2, false);
    EXPECT_EQ(attributes->getAttributeCount(), 2u);
}

TEST_F(AttributesTest, ClearLeavesAnEmptyRootCurrent) {
    attributes->addInt("Root", 1, false);
    attributes->pushContext("A");
    attributes->pushContext("B");
    attributes->addInt("Deep", 1, false);
    // Called two levels down. Clearing has to move the current context back to the root, because
    // "A" and "B" are released with the rest.
    attributes->clear();
    EXPECT_EQ(attributes->getContextName(), "");
    EXPECT_EQ(attributes->getAttributeCount(), 0u);
    EXPECT_EQ(attributes->getChildContextCount(), 0u);
}

TEST_F(AttributesTest, EightBitColourIsStoredAsFloatsTimesTheUnit) {
    attributes->addColor("Tint", video::SColor(255, 128, 0, 255), false);
    const video::SColorf c = attributes->getAttributeAsColorf("Tint");
    EXPECT_EQ(c.r, 1.0f);
    uint32_t greenBits = 0;
    // Comparing bits instead of values notices a change in the last place of 128 * (1/255), about
    // 0.50196. Copying the bytes avoids reading a float through an integer pointer.
    std::memcpy(&greenBits, &c.g, sizeof(greenBits));
    EXPECT_EQ(greenBits, 0x3F008081u);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(attributes->getAttributeAsString("Tint"), "ffff8000");
}

TEST_F(AttributesTest, EnumerationIndexComparesExactly) {
    const char* const literals[] = {"off", "on", nullptr};
    attributes->addEnum("Mode", 1, literals, false);
    EXPECT_STREQ(attributes->getAttributeAsEnum("Mode"), "on");
    EXPECT_EQ(attributes->getAttributeAsEnumIndex("Mode", literals), 1);
    // Null literals keep the stored list, so getInt() still finds "ON" at index 1 by ignoring
    // case. The index look-up of the container compares exactly and gives -1.
    attributes->setAttributeAsEnum("Mode", "ON", nullptr);
    EXPECT_EQ(attributes->getAttributeAsEnumIndex("Mode", literals), -1);
    EXPECT_EQ(attributes->getAttributeAsInt("Mode"), 1);

    // The vector starts filled to tell two cases apart: an attribute that is not an enumeration
    // leaves it alone, while an enumeration replaces its contents.
    std::vector<std::string> out{"kept"};
    attributes->addInt("Count", 3, false);
    attributes->getAttributeEnumLiterals("Count", out);
    EXPECT_EQ(out, std::vector<std::string>{"kept"});
    attributes->getAttributeEnumLiterals("Mode", out);
    EXPECT_EQ(out, (std::vector<std::string>{"off", "on"}));
}

TEST_F(AttributesTest, AddingFromTextUsesTheKindsReading) {
    attributes->addIntFromText("Count", L"42", false);
    EXPECT_EQ(attributes->getAttributeAsInt("Count"), 42);
    // The attribute is added, but no light can be made from text, so it holds null.
    attributes->addLightFromText("Sun", L"light", false);
    EXPECT_EQ(attributes->getAttributeAsLight("Sun"), nullptr);
    attributes->addBinaryFromText("Blob", L"00ab", true);
    unsigned char bytes[2] = {9, 9};
    attributes->getAttributeAsBinary("Blob", bytes, 2);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xAB);
    EXPECT_EQ(attributes->getAttributeType("Blob"), ATTR_BINARY);
    // "nope" is no address, so the pointer keeps its initial null.
    attributes->addUserPointerFromText("Pointer", L"nope", false);
    EXPECT_EQ(attributes->getAttributeAsUserPointer("Pointer"), nullptr);
    attributes->addVector3dFromText("Position", L"1, 2.5, -3", false);
    EXPECT_EQ(attributes->getAttributeAsVector3d("Position"), core::vector3d<float>(1, 2.5f, -3));
}

TEST_F(AttributesTest, WideStringListsAreCopies) {
    WideStrings values{L"a", L"b"};
    attributes->addStringWArray("Names", values, false);
    // Changes the caller's list after adding; the stored list still has two values until it is set
    // again.
    values.push_back(L"c");
    EXPECT_EQ(attributes->getAttributeAsStringWArray("Names").size(), 2u);
    attributes->setAttributeAsStringWArray("Names", values);
    EXPECT_EQ(attributes->getAttributeAsStringWArray(0), values);
    // A string list has no text of its own, so code that compares attributes by text must read the
    // list as well.
    EXPECT_EQ(attributes->getAttributeAsWideString("Names"), L"");
}

} // namespace
