/*
 * Tests which animations a monster template gives to its adult, baby and egg sets. A test puts the
 * text of an info.xml into the fixture's file store, loads a drake template from that path and
 * inspects the set's entries, which map an identifier to a list of weighted alternatives. Most
 * identifiers have one fixed file, while adult idles (1), attacks (3) and criticals (4) can be
 * listed in the XML and have fallbacks of their own. The random source is set through a static
 * function, so the fixture clears it after a test that scripts the draws.
 */
#include "engine/anim/AnimationKeys.h"
#include "game/monsters/AdultAnimationSet.h"
#include "game/monsters/BabyAnimationSet.h"
#include "game/monsters/EggAnimationSet.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/EncipheredFiles.h"
#include "support/NestedText.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kDrakePath[] = "data/3D/monsters/drake/info.xml";
constexpr char kDefaultImpact[] = "impact_default";
constexpr char kCriticalImpact[] = "impact_critical";

struct Expected {
    int32_t identifier;
    const char* file;
    const char* clip;
};

// Each listed identifier holds exactly one alternative of weight 100, group 0, with the file and clip.
void expectSingles(const AnimationSet& set, const std::vector<Expected>& expected) {
    // Entries that are not listed go unnoticed here, so a test that wants the exact contents also
    // checks the size of the map. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    for (const Expected& e : expected) {
        const auto found = set.GetEntries().find(uint32_t(e.identifier));
        ASSERT_NE(set.GetEntries().end(), found) << e.identifier;
        ASSERT_EQ(1u, found->second.size()) << e.identifier;
        const AttackDescriptor& only = *found->second.front();
        EXPECT_EQ(e.file, only.file) << e.identifier;
        EXPECT_EQ(e.clip, only.clip) << e.identifier;
        EXPECT_EQ(100.0f, only.probability) << e.identifier;
        EXPECT_EQ(0, only.group) << e.identifier;
    }
}

// Gives a shared empty list for an identifier without an entry, so callers can check the size
// without looking the key up first. Call front() on the result only where an entry is known to
// exist.
const AttackDescriptor::List& listOf(const AnimationSet& set, int32_t identifier) {
    static const AttackDescriptor::List none;
    const auto found = set.GetEntries().find(uint32_t(identifier));
    return found == set.GetEntries().end() ? none : found->second;
}

// Sets the two impact constants before any template is loaded, to different texts, so a test can
// tell which of the two a descriptor took.
class MonsterAnimationsTest : public ::testing::Test {
protected:
    MonsterAnimationsTest() {
        constants_.setString(ConstantId::DefaultImpactFx, kDefaultImpact);
        constants_.setString(ConstantId::CriticalImpactFx, kCriticalImpact);
    }
    // The source is static and would otherwise still be in place for the next test.
    ~MonsterAnimationsTest() override { AnimationSet::SetRandomSource(nullptr); }

    // The adult set of a drake whose info.xml is the text (absent when null).
    std::shared_ptr<AdultAnimationSet> adultOf(const char* text) {
        // A null text puts no file in the store, so the load that follows meets a missing file.
        if (text) files_.Put(kDrakePath, text);
        const std::shared_ptr<MonsterTemplate> drake = MonsterTemplate::Create("drake");
        drake->Load(kDrakePath);
        // The looped tests load different texts from this one path, so a document kept from one
        // call must not answer the next.
        ClearXmlDocumentCache();
        // The caller's shared pointer keeps the set alive after the local template pointer is
        // gone.
        return drake->GetAdultAnimations();
    }

    gametest::ConstantsScope constants_{ConstantId::CriticalImpactFx};
    gametest::InstalledEncipheredFiles files_;
};

TEST_F(MonsterAnimationsTest, StageSetsHoldTheirFixedFiles) {
    const std::shared_ptr<MonsterTemplate> drake = MonsterTemplate::Create("drake");
    EXPECT_EQ(nullptr, drake->GetAdultAnimations()) << "no sets before loading";
    files_.Put(kDrakePath, "<character/>");
    drake->Load(kDrakePath);
    // Identifiers 1 and 3 are left out because their lists depend on the XML; the next test covers
    // them. With these 16 entries they make the 18 counted below, which leaves no room for an
    // entry 4.
    expectSingles(*drake->GetAdultAnimations(), {{2, "hurt.bdae", ""},
                                                 {5, "ko.bdae", ""},
                                                 {6, "eat.bdae", ""},
                                                 {15, "training.bdae", ""},
                                                 {16, "dance.bdae", ""},
                                                 {17, "cuddle.bdae", ""},
                                                 {18, "play.bdae", ""},
                                                 {19, "bored.bdae", ""},
                                                 {20, "happy.bdae", ""},
                                                 {21, "levelup.bdae", ""},
                                                 {22, "wash.bdae", ""},
                                                 {23, "jump.bdae", ""},
                                                 {24, "idle_combat.bdae", ""},
                                                 {25, "shake_back_and_forth.bdae", ""},
                                                 {26, "shake_side.bdae", ""},
                                                 {27, "ambulance.bdae", ""}});
    EXPECT_EQ(18u, drake->GetAdultAnimations()->GetEntries().size()) << "16 files, idle and attack";
    // The seven listed entries match the size checked after them, so the baby set holds nothing
    // else, not even an attack.
    expectSingles(*drake->GetBabyAnimations(), {{1, "idle.bdae", ""},
                                                {6, "eat.bdae", ""},
                                                {14, "trampoline.bdae", ""},
                                                {17, "cuddle.bdae", ""},
                                                {18, "play.bdae", ""},
                                                {19, "bored.bdae", ""},
                                                {20, "happy.bdae", ""}});
    EXPECT_EQ(7u, drake->GetBabyAnimations()->GetEntries().size());
    // The egg entries share one file and differ only in the clip, so here the clip name is what
    // selects the movement.
    expectSingles(*drake->GetEggAnimations(), {{1, "open.bdae", "idle"},
                                               {11, "open.bdae", "idle_open"},
                                               {7, "open.bdae", "open_01"},
                                               {8, "open.bdae", "open_02"},
                                               {9, "open.bdae", "open_03"},
                                               {10, "open.bdae", "open_04"},
                                               {12, "open.bdae", "shake"}});
    EXPECT_EQ(7u, drake->GetEggAnimations()->GetEntries().size());
}

TEST_F(MonsterAnimationsTest, WithoutAnimationsIdleAndAttackFallBackAndACriticalPickGivesMinusOne) {
    const std::shared_ptr<AdultAnimationSet> adult = adultOf("<character/>");
    expectSingles(*adult, {{1, "idle.bdae", ""}, {3, "attack.bdae", ""}});
    const AttackDescriptor& attack = *listOf(*adult, 3).front();
    // The fallback attack does not get the defaults of a listed element: a listed critical without
    // attributes has jump 1 and the default impact, while this one has jump 0 and no impact.
    EXPECT_FALSE(attack.hasProjectile);
    EXPECT_EQ(0, attack.jumpDistance);
    EXPECT_EQ("", attack.impactID);
    EXPECT_TRUE(listOf(*adult, 4).empty());
    // Both start values are markers. The 5 must be overwritten with -1 when there is nothing to
    // pick, while the clip must be left as it was.
    int32_t index = 5;
    std::string clip = "kept";
    adult->PickAnimation(4, index, clip);
    EXPECT_EQ(-1, index);
    EXPECT_EQ("kept", clip);
}

TEST_F(MonsterAnimationsTest, OnlyAttacksListedTheOthersFallBack) {
    const std::shared_ptr<AdultAnimationSet> adult =
        adultOf(R"(<character><animations><attacks><anim file="bite.bdae" prob="40"/>
                   <anim file="claw.bdae"/></attacks></animations></character>)");
    // Each list falls back by itself: listing attacks does not remove the stock idle.
    expectSingles(*adult, {{1, "idle.bdae", ""}});
    const AttackDescriptor::List& attacks = listOf(*adult, 3);
    ASSERT_EQ(2u, attacks.size());
    EXPECT_EQ("bite.bdae", attacks[0]->file);
    EXPECT_EQ(40.0f, attacks[0]->probability);
    EXPECT_EQ("claw.bdae", attacks[1]->file);
    // A missing prob counts as 100. The weights are relative and need not add up to 100; here they
    // are 40 and 100.
    EXPECT_EQ(100.0f, attacks[1]->probability);
    const AttackDescriptor::List& criticals = listOf(*adult, 4);
    // Once an animations element lists something, a missing critical list yields one stock
    // critical with the critical impact. The bare character element of the test above yields none.
    ASSERT_EQ(1u, criticals.size());
    EXPECT_EQ("critical_attack.bdae", criticals[0]->file);
    EXPECT_EQ(100.0f, criticals[0]->probability);
    EXPECT_FALSE(criticals[0]->hasProjectile);
    EXPECT_EQ(0, criticals[0]->jumpDistance);
    EXPECT_EQ("", criticals[0]->projectileID);
    EXPECT_EQ(kCriticalImpact, criticals[0]->impactID);
}

TEST_F(MonsterAnimationsTest, AttackAttributesGiveJumpProjectileAndImpact) {
    struct Case {
        const char* attributes;
        int32_t jump;
        bool projectile;
        const char* projectileID;
        const char* impactID;
    };
    // The jump word is matched by exact case: "Short" gives 1 and "short" gives 0, while an empty
    // or absent attribute also gives 1. For the other two, presence is what counts: an empty
    // projectileID still marks a projectile, and an empty impactID replaces the default with
    // nothing. A listed critical without an impactID takes the default impact, not the critical
    // one.
    const Case cases[] = {
        {R"(jumpDistance="Short")", 1, false, "", kDefaultImpact},
        {R"(jumpDistance="short")", 0, false, "", kDefaultImpact},
        {R"(jumpDistance="")", 1, false, "", kDefaultImpact},
        {"", 1, false, "", kDefaultImpact},
        {R"(projectileID="")", 1, true, "", kDefaultImpact},
        {R"(projectileID="rock" impactID="dust")", 1, true, "rock", "dust"},
        {R"(impactID="")", 1, false, "", ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<character><animations><criticals><anim file=\"c.bdae\" ") +
                                 c.attributes + "/></criticals></animations></character>";
        const std::shared_ptr<AdultAnimationSet> adult = adultOf(text.c_str());
        const AttackDescriptor::List& criticals = listOf(*adult, 4);
        ASSERT_EQ(1u, criticals.size()) << c.attributes;
        EXPECT_EQ(c.jump, criticals[0]->jumpDistance) << c.attributes;
        EXPECT_EQ(c.projectile, criticals[0]->hasProjectile) << c.attributes;
        EXPECT_EQ(c.projectileID, criticals[0]->projectileID) << c.attributes;
        EXPECT_EQ(c.impactID, criticals[0]->impactID) << c.attributes;
        EXPECT_EQ(0, criticals[0]->group);
        EXPECT_EQ("", criticals[0]->clip);
        // Only criticals are listed, so the stock attack must still be there in each case.
        expectSingles(*adult, {{3, "attack.bdae", ""}});
    }
}

TEST_F(MonsterAnimationsTest, IdlesOfAnExcludedGroupAreNotPicked) {
    const std::shared_ptr<AdultAnimationSet> adult = adultOf(
        R"(<character><animations><adultIdles><anim file="a.bdae" prob="50"/>
           <anim file="b.bdae" prob="25" group="1"/><anim file="c.bdae" prob="25" group="1"/>
           <anim prob="7"/></adultIdles></animations></character>)");
    const AttackDescriptor::List& idles = listOf(*adult, 1);
    ASSERT_EQ(4u, idles.size());
    // An element without a group attribute belongs to group 0.
    const int32_t groups[] = {0, 1, 1, 0};
    for (size_t i = 0; i < idles.size(); ++i) {
        // PickAnimation reports the index of the descriptor it chose, so numbering them by
        // position makes the result name the slot in the list.
        idles[i]->index = int32_t(i);
        EXPECT_EQ(groups[i], idles[i]->group) << i;
    }
    EXPECT_EQ("", idles[3]->file) << "a missing file is an empty name";
    expectSingles(*adult, {{3, "attack.bdae", ""}});
    EXPECT_EQ(kCriticalImpact, listOf(*adult, 4).front()->impactID);
    // Leaves out the second and third idle, 25 each, so 50 + 7 = 57 remains.
    adult->ExcludeGroup(1);
    // Allowed weights 57: draws up to 50.00 take the first, then the fourth.
    for (const auto& [draw, expected] : {std::pair<int, int32_t>{4999, 0}, {5000, 0}, {5001, 3}, {5699, 3}}) {
        // The draw is reduced to the allowed total in hundredths, 5700, and the three extra
        // multiples prove that. For 5001 the source returns 22101, which leaves 5001, or 50.01:
        // just past the first idle's 50, so the fourth is taken. The init capture copies the value
        // because a structured binding cannot portably be captured by name.
        AnimationSet::SetRandomSource([draw = draw] { return 5700 * 3 + draw; });
        // Neither a slot nor the -1 of a failed pick, so an index that was never written shows up.
        int32_t index = -2;
        std::string clip;
        adult->PickAnimation(1, index, clip);
        EXPECT_EQ(expected, index) << draw;
    }
}

TEST_F(MonsterAnimationsTest, DamagedFilesFallBackWithoutACrash) {
    // The weight 1e999 is beyond the range of a double, and 20000 of them are summed in a pick.
    // This string and the deep one must outlive the table below, which keeps only their c_str
    // pointers.
    const std::string manyAttacks = [] {
        std::string text = "<character><animations><attacks>";
        for (int i = 0; i < 20000; ++i)
            text += R"(<anim file="x.bdae" prob="1e999"/>)";
        return text + "</attacks></animations></character>";
    }();
    // Nested deeply enough that a reader recursing once per level could run out of stack.
    const std::string deep = "<character><animations><adultIdles>" +
                             testsupport::nestedText(100000, "<anim>", "</anim>") +
                             "</adultIdles></animations></character>";
    struct Case {
        const char* what;
        const char* text; // null: no file at all
        size_t idles;
        size_t attacks;
    };
    const Case cases[] = {
        {"no file", nullptr, 1, 1},
        {"cut inside the element", "<character><animations><adultIdles><anim file=\"a.b", 1, 1},
        {"not XML", "\x01\x02garbage", 1, 1},
        {"many attacks", manyAttacks.c_str(), 1, 20000},
        {"deep nesting", deep.c_str(), 1, 1},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<AdultAnimationSet> adult = adultOf(c.text);
        EXPECT_EQ(c.idles, listOf(*adult, 1).size()) << c.what;
        EXPECT_EQ(c.attacks, listOf(*adult, 3).size()) << c.what;
        int32_t index = 0;
        std::string clip;
        // The two picks only have to return; what they choose is not checked.
        adult->PickAnimation(3, index, clip);
        adult->PickDescriptor(3);
        // Empties the store so that each case starts without a file, wherever the null case stands
        // in the table.
        files_.files.clear();
    }
}

} // namespace
