/*
 * Checks how an AnimationSet chooses among weighted alternatives, how excluded groups change the
 * choice, and what the descriptors carry by default and into Lua. Tests build a set with setOf,
 * script the draw with seedForDraw and compare the clip or index that comes back. PickDescriptor
 * and PickAnimation take different moduli for their draws, so each test scripts the modulus of the
 * method it calls. The random source is static state shared by all sets, so the fixture resets it
 * after each test.
 */
#include "engine/anim/AnimationSet.h"
#include "support/game/LuaState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kKey = 3;
// No test puts a list under this key, so a lookup with it covers the missing-list case.
constexpr int32_t kOtherKey = 5;

class TestSet : public AnimationSet {
public:
    // The tests fill the lists in code, so there is nothing to load.
    void Load(const std::string&) override {}
};

// Scripts the next draws: each gives the value plus a multiple of the modulus, so that only the
// remainder the set takes decides.
void seedForDraw(int modulus, int value) {
    // For modulus 10000 and value 3001 the source returns 73001, whose remainder is 3001 again. A
    // set that took another modulus, say 6000, would get 1001 and could choose differently.
    AnimationSet::SetRandomSource([modulus, value] { return modulus * 7 + value; });
}

// Every test ends with the C library's draws again.
class AttackChoiceTest : public ::testing::Test {
protected:
    ~AttackChoiceTest() override { AnimationSet::SetRandomSource(nullptr); }
};

// Alternatives "a", "b", ... with the weights and groups, indices 10, 11, ...
TestSet setOf(const std::vector<std::pair<float, int32_t>>& choices) {
    TestSet set;
    AttackDescriptor::List& list = set.GetList(kKey);
    for (size_t i = 0; i < choices.size(); ++i) {
        AnimationSet::AddAnimation(list, std::string(1, char('a' + i)) + ".bdae",
                                   std::string(1, char('a' + i)), choices[i].first, choices[i].second);
        // The offset of 10 keeps real indices apart from 0, 7 and -1, which the tests use as
        // starting values or as the empty result.
        list.back()->index = int32_t(10 + i);
    }
    return set;
}

TEST_F(AttackChoiceTest, DescriptorDrawWalksTheWeightsInHundredths) {
    struct SCase {
        std::vector<std::pair<float, int32_t>> weights;
        int draw; // rand() mod 10000
        std::string expected;
    };
    // The bounds are inclusive: weight 30 covers draws up to 3000, and 3001 falls to the next
    // alternative. Weights 30 and 30 reach just 6000, so a draw of 9999 passes both and falls to
    // the last one.
    const SCase cases[] = {
        {{{30, 0}, {70, 0}}, 3000, "a"},
        {{{30, 0}, {70, 0}}, 3001, "b"},
        {{{30, 0}, {70, 0}}, 0, "a"},
        {{{30, 0}, {30, 0}}, 3001, "b"},
        {{{30, 0}, {30, 0}}, 6000, "b"},
        {{{30, 0}, {30, 0}}, 9999, "b"},
        // Groups do not matter here.
        {{{30, 1}, {70, 2}}, 100, "a"},
    };
    for (const SCase& c : cases) {
        TestSet set = setOf(c.weights);
        set.ExcludeGroup(1);
        seedForDraw(10000, c.draw);
        EXPECT_EQ(c.expected, set.PickDescriptor(kKey)->clip) << c.draw;
    }
}

TEST_F(AttackChoiceTest, AnimationDrawIsScaledToTheAllowedWeights) {
    struct SCase {
        std::vector<std::pair<float, int32_t>> weights;
        int modulus; // the truncated allowed weight x 100
        int draw;
        int32_t expected;
    };
    // With group 1 excluded, 30 + 40.5 = 70.5 is cut to 70, giving modulus 7000. Draw 3001 then
    // passes b's 3000 and lands on c, index 12.
    const SCase cases[] = {
        {{{30, 0}, {30, 0}}, 6000, 3000, 10},
        {{{30, 0}, {30, 0}}, 6000, 3001, 11},
        {{{30, 0}, {30, 0}}, 6000, 5999, 11},
        // Group 1 excluded: b and c share 70.
        {{{30, 1}, {30, 2}, {40.5f, 0}}, 7000, 0, 11},
        {{{30, 1}, {30, 2}, {40.5f, 0}}, 7000, 3001, 12},
        // Idles 50/25/25 in groups 0/1/1, group 1 excluded: always the first.
        {{{50, 0}, {25, 1}, {25, 1}}, 5000, 4999, 10},
    };
    for (const SCase& c : cases) {
        TestSet set = setOf(c.weights);
        set.ExcludeGroup(1);
        seedForDraw(c.modulus, c.draw);
        int32_t index = 0;
        std::string clip;
        set.PickAnimation(kKey, index, clip);
        EXPECT_EQ(c.expected, index) << c.draw;
        // Turns the index back into its clip letter: 12 gives 'a' + 2, which is "c".
        EXPECT_EQ(std::string(1, char('a' + c.expected - 10)), clip);
    }
}

TEST_F(AttackChoiceTest, NothingToDrawGivesMinusOneAndKeepsTheClip) {
    struct SCase {
        std::vector<std::pair<float, int32_t>> weights;
        int32_t key;
        int32_t expected;
    };
    const SCase cases[] = {
        {{{30, 1}}, kKey, 10},              // a single alternative, though excluded
        {{{30, 0}}, kOtherKey, -1},         // no list
        {{{30, 1}, {70, 1}}, kKey, -1},     // all excluded
        {{{0.4f, 0}, {0.5f, 0}}, kKey, -1}, // weights below 1
    };
    for (const SCase& c : cases) {
        TestSet set = setOf(c.weights);
        set.ExcludeGroup(1);
        // Both outputs start with recognisable values: a failed pick must overwrite the 7 with -1
        // but leave "kept" alone. No draw is scripted, because no expected result here depends on
        // one.
        int32_t index = 7;
        std::string clip = "kept";
        set.PickAnimation(c.key, index, clip);
        EXPECT_EQ(c.expected, index);
        EXPECT_EQ(c.expected < 0 ? "kept" : "a", clip);
    }
    EXPECT_EQ(nullptr, setOf({{30, 0}}).PickDescriptor(kOtherKey));
}

TEST_F(AttackChoiceTest, GroupsAreExcludedOnce) {
    TestSet set = setOf({{30, 1}, {70, 0}});
    set.ExcludeGroup(1);
    set.ExcludeGroup(1);
    // One include undoes two excludes, so exclusion is a state and not a count. Including group 4,
    // which was not excluded, has no effect.
    set.IncludeGroup(1);
    EXPECT_FALSE(set.IsGroupExcluded(1));
    set.IncludeGroup(4);
    // The draw is 70000. With both alternatives allowed it gives index 10; were group 1 still
    // excluded, only b would remain and the index would be 11.
    seedForDraw(10000, 0);
    int32_t index = 0;
    std::string clip;
    set.PickAnimation(kKey, index, clip);
    EXPECT_EQ(10, index);
}

TEST_F(AttackChoiceTest, DescriptorsCarryTheirDefaults) {
    const AttackDescriptor::List single = AttackDescriptor::MakeSingleList("idle.bdae", "idle");
    ASSERT_EQ(1u, single.size());
    EXPECT_EQ(100.0f, single[0]->probability);
    EXPECT_EQ(0, single[0]->group);
    EXPECT_EQ(-1, single[0]->index);
    TestSet set;
    AnimationSet::AddAttack(set.GetList(kKey), "attack.bdae", "", 50.0f, true, 1, "rock", "boom");
    const AttackDescriptor& attack = *set.GetList(kKey).back();
    EXPECT_TRUE(attack.hasProjectile);
    EXPECT_EQ(1, attack.jumpDistance);
    EXPECT_EQ("rock", attack.projectileID);
    EXPECT_EQ("boom", attack.impactID);
    // AddAttack is given no group, so the attack stays in group 0.
    EXPECT_EQ(0, attack.group);
}

TEST_F(AttackChoiceTest, LuaReadsAnAttackBack) {
    for (const auto& [jump, expected] :
         {std::pair<int32_t, const char*>{0, "4,55.5,true,short,fireball,spark,6"},
          {1, "4,55.5,true,long,fireball,spark,6"}}) {
        AttackDescriptor attack("bite.bdae", "bite", 55.5f, true, jump, "fireball", "spark");
        attack.index = 4;
        gametest::LuaState lua;
        attack.ExportToScript(lua.state);
        // The chunk receives the exported table as its argument. Counting the keys catches an
        // extra field that the six named ones would not reveal, and tostring is needed because
        // table.concat rejects booleans. 55.5 is exact in a float, so it prints without rounding
        // noise.
        EXPECT_EQ(expected, lua.run(R"(
            local a = ...
            local keys = 0
            for _ in pairs(a) do keys = keys + 1 end
            return table.concat({a.index, a.probability, tostring(a.hasProjectile), a.jumpDistance,
                                 a.projectileID, a.impactID, keys}, ","))"));
    }
}

} // namespace
