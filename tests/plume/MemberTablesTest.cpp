/*
 * Checks the tables that turn names and numbers into members. Natives registered at run time are
 * found among the built-in members of objects in any case, while standard member names match
 * exactly and give an id that the String then keeps. Property numbers lead to members by name, and
 * a number without one is reported to the host. The registered natives are shared by the whole
 * process, so the tests that add some clear them again.
 */
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/PropertyNumbers.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"

#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plume::ASValue;
using plume::String;

// Tells which native ran last; a test sets it to 0 before its call so that an earlier value can't
// pass for a result.
int lastNative = 0;
void first(const plume::FunctionCall&) {
    lastNative = 1;
}
void second(const plume::FunctionCall&) {
    lastNative = 2;
}
void third(const plume::FunctionCall&) {
    lastNative = 3;
}

TEST(PlumeMemberTablesTest, RegisteringANameAgainInAnyCaseReplacesTheNative) {
    plume::registerNative("NativeShowHelp", &first);
    plume::registerNative("NativeShowHelp", &second);
    // Differs from the two before only in case, and must still replace them rather than add an
    // entry beside them.
    plume::registerNative("nativeshowhelp", &third);
    ASValue found;
    ASSERT_TRUE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, String("NATIVESHOWHELP"), &found));
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::ASEnvironment env(player.get());
    lastNative = 0;
    ASValue result;
    // Finding the name does not tell which native is behind it; calling it does, and the last one
    // registered leaves 3.
    plume::call_method(&result, found, &env, ASValue(), 0, 0, "NATIVESHOWHELP");
    EXPECT_EQ(lastNative, 3);
    plume::clearNatives();
    // With null for the value, the lookup only answers whether the name is there.
    EXPECT_FALSE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, String("NativeShowHelp"), nullptr));
}

TEST(PlumeMemberTablesTest, EveryRegisteredNameIsFoundInAnyCaseAndNoOtherIs) {
    // Natives left by other tests of the process would be in the same table.
    plume::clearNatives();
    // A handful of names and then several hundred, so the lookup is tried on a small table and on
    // a much larger one. Each round ends with a clear, so the second starts empty.
    for (const int count : {3, 400}) {
        for (int i = 0; i < count; ++i)
            plume::registerNative(("native" + std::to_string(i)).c_str(), &first);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(plume::getBuiltinMember(plume::BUILTIN_OBJECT,
                                                String(("NATIVE" + std::to_string(i)).c_str()), nullptr))
                << count << " " << i;
            EXPECT_FALSE(plume::getBuiltinMember(plume::BUILTIN_OBJECT,
                                                 String(("other" + std::to_string(i)).c_str()), nullptr))
                << count << " " << i;
            // A native belongs to the object table alone; the same name must not turn up among the
            // string members.
            EXPECT_FALSE(plume::getBuiltinMember(plume::BUILTIN_STRING,
                                                 String(("native" + std::to_string(i)).c_str()), nullptr))
                << "another table " << count << " " << i;
        }
        plume::clearNatives();
        EXPECT_FALSE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, String("native0"), nullptr));
    }
}

// The id goes with the text: copies keep it, every change of the text drops it.
TEST(PlumeMemberTablesTest, AStandardMemberIdIsKeptByItsTextOnly) {
    String name("_y");
    // keptMemberId only reads what the String holds, while getStandardMemberId looks the text up
    // and stores the answer. Hence unknown before the lookup and 1 after it.
    EXPECT_EQ(name.keptMemberId(), String::kMemberIdUnknown);
    EXPECT_EQ(plume::getStandardMemberId(name), 1);
    EXPECT_EQ(name.keptMemberId(), 1);
    const String copy(name);
    String assigned("x");
    // The target had a text of its own and takes over the id together with the new one.
    assigned = name;
    EXPECT_EQ(copy.keptMemberId(), 1);
    EXPECT_EQ(assigned.keptMemberId(), 1);
    struct Change {
        const char* what;
        void (*apply)(String&);
        int id;
    };
    // Each change is applied to a fresh "_y" whose id 1 is already kept. Appending "scale" gives
    // "_yscale" with id 3, while cutting to one character leaves "_", which is no standard member
    // and gives -1.
    const Change changes[] = {
        {"assigned", [](String& s) { s = "rotationZ"; }, 10},
        {"appended", [](String& s) { s += "scale"; }, 3},
        {"cut", [](String& s) { s.resize(1); }, -1},
        {"grown", [](String& s) { s.resize(3); }, -1},
        {"a character added", [](String& s) { s.appendChar('s'); }, -1},
    };
    for (const Change& change : changes) {
        String text("_y");
        EXPECT_EQ(plume::getStandardMemberId(text), 1);
        change.apply(text);
        // Has to come before the next lookup, which would store an id again and hide one that was
        // wrongly kept.
        EXPECT_EQ(text.keptMemberId(), String::kMemberIdUnknown) << change.what;
        EXPECT_EQ(plume::getStandardMemberId(text), change.id) << change.what;
    }
}

TEST(PlumeMemberTablesTest, StandardMemberNamesAreExactAndShareIds) {
    // Case counts here, unlike for natives, so "_X" is not found. Two names may share an id, as
    // "rotationZ" and "_zrotation" do with 10.
    const std::pair<const char*, int> cases[] = {{"_X", -1},           {"rotationZ", 10}, {"_zrotation", 10},
                                                 {"controllerID", 94}, {"z", 84},         {"..", 38}};
    for (const auto& c : cases)
        EXPECT_EQ(plume::getStandardMemberId(String(c.first)), c.second) << c.first;
}

TEST(PlumeMemberTablesTest, PropertyNumbersReadTheirNamesAndRefuseTheRest) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASObject> object(new plume::ASObject(player.get()));
    // Number 19 reads the member of exactly this name, and number 21 reads "_ymouse".
    object->setMember(String("@@ mystery"), ASValue(7));
    object->setMember(String("_ymouse"), ASValue(21));
    ASValue value;
    plume::getPropertyByNumber(&value, object.get(), 19);
    EXPECT_EQ(value.toNumber(), 7);
    plume::getPropertyByNumber(&value, object.get(), 21);
    EXPECT_EQ(value.toNumber(), 21);
    // One above the highest number read here, one below zero, and the lowest int. The last is
    // written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    for (int number : {22, -1, -2147483647 - 1}) {
        // Filled anew each time, so an undefined value afterwards must have been written by the
        // refused call.
        value.setNumber(5);
        plume::getPropertyByNumber(&value, object.get(), number);
        EXPECT_TRUE(value.isUndefined()) << number;
    }
    plume::setPropertyByNumber(object.get(), 13, ASValue("clip"));
    ASSERT_TRUE(object->getMemberByName(String("_name"), &value));
    EXPECT_STREQ(value.toString(), "clip");
    // A refused write has its own message, without the word "query".
    plume::setPropertyByNumber(object.get(), -1, ASValue(1));
    const std::vector<testsupport::PlumeRecordingHost::Line> expected = {
        {1, "error: invalid property query, property number 22\n"},
        {1, "error: invalid property query, property number -1\n"},
        {1, "error: invalid property query, property number -2147483648\n"},
        {1, "error: invalid setProperty, property number -1\n"},
    };
    // The whole log is compared: three refused reads and one refused write in call order, and not
    // a line from the valid calls.
    EXPECT_EQ(host.lines, expected);
}

} // namespace
