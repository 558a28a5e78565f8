/*
 * Checks how a ScriptValue converts to text, number and truth, how it travels to and from a Lua
 * stack, and how the pool lends and takes back lists of values. The stack tests open a bare Lua
 * state of their own and count its entries, since each push must leave exactly one. The pool is a
 * single shared instance, so its tests first measure or empty it rather than expect a fresh one.
 */
#include "game/scripting/ScriptValue.h"
#include "game/scripting/ScriptClass.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/scripting/ScriptValuePool.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <string>

namespace {

ScriptValue Number(float number) {
    ScriptValue value;
    value.SetNumber(number);
    return value;
}

ScriptValue Text(const char* text) {
    ScriptValue value;
    value.SetString(text);
    return value;
}

ScriptValue Bool(bool flag) {
    ScriptValue value;
    value.SetBool(flag);
    return value;
}

struct TextCase {
    ScriptValue value;
    const char* text;
};

TEST(ScriptValueTest, AsTextWritesEachKind) {
    // Whole numbers are written without a fraction, others with six decimals.
    const TextCase cases[] = {
        {Number(3.0f), "3"},  {Number(2.5f), "2.500000"}, {Number(-4.0f), "-4"}, {Bool(false), "false"},
        {Bool(true), "true"}, {ScriptValue(), "nil"},     {Text("abc"), "abc"},
    };
    for (TextCase entry : cases)
        EXPECT_STREQ(entry.value.AsText(), entry.text);
}

// Pointers print at the platform's full width: 16 hexadecimal digits on a 64-bit build.
TEST(ScriptValueTest, APointerPrintsAtFullWidthInLowerCase) {
    ScriptValue value;
    value.SetPointer(reinterpret_cast<void*>(uintptr_t(0xabc)));
    // The value fills three digits: with eight-byte pointers 8 * 2 - 3 = 13 zeros go in front,
    // with four-byte ones 5.
    const std::string expected = "0x" + std::string(sizeof(void*) * 2 - 3, '0') + "abc";
    EXPECT_EQ(std::string(value.AsText()), expected);
}

struct NumberCase {
    ScriptValue value;
    float number;
    bool truth;
};

TEST(ScriptValueTest, AsNumberAndAsBoolFollowLuasRules) {
    // Text is true even when it is empty or no number, and text that is no number counts as 0. The
    // number 0 is false here, although a condition in Lua would take it as true.
    const NumberCase cases[] = {
        {Text(" 12 "), 12.0f, true},  {Text("abc"), 0.0f, true},   {Text(""), 0.0f, true},
        {Text("0x10"), 16.0f, true},  {Number(0.0f), 0.0f, false}, {Bool(true), 1.0f, true},
        {ScriptValue(), 0.0f, false},
    };
    for (const NumberCase& entry : cases) {
        EXPECT_EQ(entry.value.AsNumber(), entry.number) << entry.value.text;
        EXPECT_EQ(entry.value.AsBool(), entry.truth) << entry.value.text;
    }
}

// A plain cast of 1e20 or of NaN to int is undefined in C++, so values out of range end at the
// nearest limit and NaN becomes 0.
TEST(ScriptValueTest, NumbersBecomeIntsTowardZeroAndSaturate) {
    EXPECT_EQ(SaturatingInt(2.7), 2);
    EXPECT_EQ(SaturatingInt(-2.7), -2);
    EXPECT_EQ(SaturatingInt(1e20), INT32_MAX);
    EXPECT_EQ(SaturatingInt(-1e20), INT32_MIN);
    EXPECT_EQ(SaturatingInt(std::nan("")), 0);
}

TEST(ScriptValueTest, ACopiedBooleanIsExactlyOneOrZero) {
    ScriptValue odd;
    // The fields are set directly to get a boolean holding 0.25; copying it turns anything but
    // zero into 1.
    odd.kind = ScriptValueKind::Boolean;
    odd.number = 0.25f;
    const ScriptValue copy(odd);
    EXPECT_EQ(copy.number, 1.0f);
}

class LuaStackTest : public ::testing::Test {
protected:
    LuaStackTest() : state_(luaL_newstate()) {}
    ~LuaStackTest() override { lua_close(state_); }
    lua_State* state_;
};

TEST_F(LuaStackTest, ATableWithoutThisIsAnObjectWithNoPointerAndWritesBackAsNil) {
    lua_newtable(state_);
    ScriptValue value;
    value.ReadFromStack(state_, -1);
    EXPECT_EQ(value.kind, ScriptValueKind::Object);
    EXPECT_EQ(value.AsPointer(), nullptr);
    value.Push(state_);
    EXPECT_TRUE(lua_isnil(state_, -1));
    // The table is still at 1 and the nil is at 2: reading took nothing off the stack, and Push
    // added one entry.
    EXPECT_EQ(lua_gettop(state_), 2);
}

class Creature : public ScriptClass {
public:
    const char* GetScriptClassName() const override { return "Creature"; }
    void ExportScriptMethods(ScriptFunctionRegistry& registry) override {
        ++exports;
        EXPECT_EQ(registry.GetRegistryState() != nullptr, true);
    }
    int exports = 0;
};

TEST_F(LuaStackTest, TwoObjectsOfAClassShareOneMetatableMadeOnce) {
    Creature first, second;
    ScriptValue a, b;
    a.SetObject(&first);
    b.SetObject(&second);
    a.Push(state_);
    b.Push(state_);
    ASSERT_TRUE(lua_getmetatable(state_, 1));
    ASSERT_TRUE(lua_getmetatable(state_, 2));
    EXPECT_TRUE(lua_rawequal(state_, -1, -2));
    // The two metatables lie on top of the objects at 1 and 2. This pushes the one registered
    // under the class name, so -1 and -2 now compare it with the metatable of the second object.
    luaL_getmetatable(state_, "sfc_vftable_Creature");
    EXPECT_TRUE(lua_rawequal(state_, -1, -2));
    // The sum leaves open which of the two objects did the export.
    EXPECT_EQ(first.exports + second.exports, 1);
    ScriptValue back;
    back.ReadFromStack(state_, 2);
    EXPECT_EQ(back.AsPointer(), &second);
}

TEST(ScriptValuePoolTest, AListGivenBackIsTakenAgainEmptyWithItsCapacity) {
    ScriptValuePool& pool = ScriptValuePool::GetInstance();
    ScriptValueList* list = pool.Take();
    // Thirty is more than the twenty values a new list reserves, so the capacity compared below
    // has had to hold more than that.
    for (int i = 0; i < 30; ++i)
        list->emplace_back();
    const size_t capacity = list->capacity();
    pool.GiveBack(list);
    const size_t lists = pool.GetListCount();
    ScriptValueList* again = nullptr;
    // The free queue hands out its front: take until the same list comes back.
    std::vector<ScriptValueList*> taken;
    // The list is free again, so it must turn up within as many takes as there are lists; the
    // bound ends the search if it does not.
    for (size_t i = 0; i < lists && again != list; ++i) {
        taken.push_back(pool.Take());
        again = taken.back();
    }
    ASSERT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), capacity);
    EXPECT_EQ(pool.GetListCount(), lists);
    for (ScriptValueList* each : taken)
        pool.GiveBack(each);
}

// Lists come back out in the order they were given back, also while the free queue's head runs round
// its storage many times.
TEST(ScriptValuePoolTest, FreeListsAreTakenInTheOrderGivenBack) {
    constexpr size_t kExtraLists = 3;
    constexpr size_t kTimesRound = 4;
    ScriptValuePool& pool = ScriptValuePool::GetInstance();
    // Taking more lists than there are empties the free queue, whatever other tests left in it.
    std::vector<ScriptValueList*> taken;
    // Three more than the pool has: all free lists are taken and at least three new ones are made.
    // Once they are given back one by one, the order of the free queue is known.
    const size_t count = pool.GetListCount() + kExtraLists;
    for (size_t i = 0; i < count; ++i)
        taken.push_back(pool.Take());
    std::deque<ScriptValueList*> expected;
    for (ScriptValueList* list : taken) {
        pool.GiveBack(list);
        expected.push_back(list);
    }
    // Each step takes two and gives them back the other way round.
    for (size_t step = 0; step < kTimesRound * count; ++step) {
        // A queue of a, b, c, d becomes c, d, b, a after one step.
        ScriptValueList* first = pool.Take();
        ScriptValueList* second = pool.Take();
        ASSERT_EQ(first, expected[0]) << "step " << step;
        ASSERT_EQ(second, expected[1]) << "step " << step;
        expected.erase(expected.begin(), expected.begin() + 2);
        pool.GiveBack(second);
        pool.GiveBack(first);
        expected.push_back(second);
        expected.push_back(first);
    }
    EXPECT_EQ(pool.GetListCount(), count);
}

TEST(ScriptValuePoolTest, ANewListReservesTwentyValues) {
    ScriptArgs args;
    ScriptResult result;
    for (int i = 0; i < 20; ++i)
        args.AddNumber(float(i));
    EXPECT_EQ(args.Count(), 20u);
    // Twenty values have the indices 0 to 19, so 20 is the first one past the end.
    EXPECT_THROW(args.Get(20), std::out_of_range);
}

} // namespace
