/*
 * Tests a single monster through its life: experience, healing and damage, cuddles, prices, saving
 * and loading, the table given to Lua, and picking in the scene. The fixture fills the constants
 * and one drake template with known numbers, and make() builds monsters of a chosen evolution
 * level on that template. Time and random numbers come from static hooks that the tests script and
 * then reset. Events sent by the monsters are gathered in a log, whose kinds are compared where an
 * event matters.
 */
#include "game/monsters/MonsterInstance.h"

#include "engine/save/SaveArchive.h"
#include "game/TypedNode.h"
#include "game/data/templates/TemplateXmlReader.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/ArchiveReadBack.h"
#include "support/AudioEventRecorder.h"
#include "support/MonsterEventLog.h"
#include "support/game/ConstantsScope.h"
#include "support/game/LuaState.h"

#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using gametest::ConstantsScope;

// Moves only when a test changes it and keeps its value from one test to the next, so a test that
// depends on the time sets it first.
std::time_t scriptedNow = 0;
std::time_t scriptedClock() {
    return scriptedNow;
}

// The little-endian bytes of each word.
template <typename Word> std::string bytesOf(std::initializer_list<Word> words) {
    std::string bytes;
    for (Word word : words) {
        uint32_t bits = 0;
        // Takes the raw bits, so Word must be four bytes wide. For example 1.0f has the bits
        // 0x3F800000 and comes out as 00 00 80 3F, whatever the byte order of the host.
        std::memcpy(&bits, &word, sizeof(bits));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((bits >> shift) & 0xFF));
    }
    return bytes;
}

// Gives each test fresh constants and a fresh template, since gtest builds a new fixture object
// per test. The clock is static and has to be put back by TearDown.
class MonsterInstanceTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        constants_.setFloat(ConstantId::MaxHitpointsBase, 50.0f);
        constants_.setFloat(ConstantId::MaxHitpointsMax, 500.0f);
        constants_.setFloat(ConstantId::HitpointsBase, 0.0f);
        constants_.setFloat(ConstantId::HitpointsMax, 500.0f);
        constants_.setInt(ConstantId::CuddleLimit, 2);
        constants_.setInt(ConstantId::CuddlePeriodSeconds, 120);
        // Only this stage gets a threshold. The experience test relies on level 2 having none.
        drake_->SetStageExperience(MonsterTemplate::BABY, 100);
        // These numbers differ from those of a newly built monster, so a test can see whether the
        // template's stats were taken over.
        MonsterStats& first = drake_->GetMutableStats(1);
        first.hp = 80.0f;
        first.damageMin = 3.0f;
        first.damageMax = 7.0f;
        first.attackRate = 4;
        first.resistance = 0.5f;
        drake_->GetMutableStats(2).hp = 120.0f;
        MonsterInstance::SetClock(scriptedClock);
    }
    void TearDown() override {
        MonsterInstance::SetClock(nullptr);
        EngineTest::TearDown();
    }
    // Setting the level does not take over the template's stats: a monster from make(1) still has
    // 50 maximum hitpoints, while one loaded at level 1 has the 80 set above.
    MonsterInstancePtr make(uint32_t level) {
        MonsterInstancePtr monster(new MonsterInstance(drake_));
        monster->SetEvolutionLevel(level);
        return monster;
    }

    testsupport::MonsterEventLog events_;
    ConstantsScope constants_{ConstantId::RecoverySkipPricePerMinute};
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
};

TEST(ModifiableValueTest, TheAddedPartsThenTheProductsThenTheLimits) {
    ModifiableValue<float> stat(10.0f, 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(10.0f, stat.Get()) << "no modifiers";
    // The parts are summed and multiplied apart, not modifier by modifier. Applied in turn they
    // would give ((10 + 2) x 1.5 + 1) x 2 = 38 instead of 39.
    stat.modifiers = {{2.0f, 1.5f}, {1.0f, 2.0f}};
    EXPECT_FLOAT_EQ(39.0f, stat.Get()); // (10 + 3) x 3
    stat.maximum = 30.0f;
    EXPECT_FLOAT_EQ(30.0f, stat.Get());
    // 10 - 20 = -10 lies below the lower limit and is raised to 1.
    stat.modifiers = {{-20.0f, 1.0f}};
    stat.minimum = 1.0f;
    EXPECT_FLOAT_EQ(1.0f, stat.Get());
    ModifiableValue<int32_t> rate(3, 1, 100);
    // (3 + 2) x 3 = 15, within the limits of 1 and 100.
    rate.modifiers = {{2, 3}};
    EXPECT_EQ(15, rate.Get());
}

TEST_F(MonsterInstanceTest, ANewMonsterHasTheConstructedStats) {
    const MonsterInstancePtr monster = make(0);
    EXPECT_FLOAT_EQ(50.0f, monster->GetMaxHitpoints().Get());
    // The lower limit equals the base, so a modifier cannot push the maximum below 50.
    EXPECT_FLOAT_EQ(50.0f, monster->GetMaxHitpoints().minimum);
    // The hitpoints start at 0 and yet the monster is not dying, as checked below, so dying cannot
    // simply be read off an empty hitpoint value.
    EXPECT_FLOAT_EQ(0.0f, monster->GetHitpoints().Get());
    EXPECT_EQ(1, monster->GetAttackRate().Get());
    EXPECT_FLOAT_EQ(2.0f, monster->GetCriticalPowerup().maximum);
    EXPECT_FLOAT_EQ(1.0f, monster->GetAttackPowerup().Get());
    EXPECT_FLOAT_EQ(1.0f, monster->GetResistance().Get());
    EXPECT_TRUE(monster->IsInteractive());
    EXPECT_FALSE(monster->IsDying());
    EXPECT_EQ(0, monster->GetOrigin());
    EXPECT_TRUE(monster->GetCustomName().empty());
    EXPECT_NE("", monster->GetName()) << "the instance id is apart from the custom name";
}

TEST_F(MonsterInstanceTest, ExperienceUpToTheThresholdMakesTheMonsterReady) {
    const MonsterInstancePtr monster = make(1);
    monster->AddExperience(60);
    EXPECT_EQ(MonsterInstance::kGrowing, monster->GetEvolutionState());
    EXPECT_EQ(60, monster->GetEvolutionProgress());
    // 60 + 50 = 110 passes the threshold of 100. The experience keeps the surplus; only the
    // progress stops at 100.
    monster->AddExperience(50);
    EXPECT_EQ(110u, monster->GetXp());
    EXPECT_EQ(MonsterInstance::kReadyToEvolve, monster->GetEvolutionState());
    EXPECT_EQ(100, monster->GetEvolutionProgress()) << "clamped";
    monster->AddExperience(5);
    EXPECT_EQ(110u, monster->GetXp()) << "a ready monster takes no more";
    // Two events for three calls: the refused third call sends none.
    EXPECT_EQ((std::vector<int32_t>{MonsterEvent::XP_CHANGED, MonsterEvent::XP_CHANGED}), events_.kinds);

    const MonsterInstancePtr highest = make(4);
    highest->AddExperience(5);
    EXPECT_EQ(0u, highest->GetXp());
    EXPECT_EQ(2u, events_.kinds.size()) << "no event for a refused call";
    const MonsterInstancePtr adult = make(2);
    adult->AddExperience(1);
    EXPECT_EQ(MonsterInstance::kReadyToEvolve, adult->GetEvolutionState()) << "no threshold: ready at once";
}

TEST_F(MonsterInstanceTest, HealingTakesAtLeastOnePointAndStopsAtTheMaximum) {
    const MonsterInstancePtr monster = make(1);
    monster->GetHitpoints().base = 10.0f;
    // A gain below one point is raised to 1, so 10 becomes 11 and not 10.4.
    monster->AddHitpoints(0.4f);
    EXPECT_FLOAT_EQ(11.0f, monster->GetHitpoints().Get());
    monster->AddHitpoints(100.0f);
    EXPECT_FLOAT_EQ(50.0f, monster->GetHitpoints().Get());
    // Shows that healing capped the stored value and not just the reading: 50 - 20 = 30. A stored
    // 111 would leave 91 and still read as 50.
    monster->TakeDamage(20.0f);
    EXPECT_FLOAT_EQ(30.0f, monster->GetHitpoints().Get());
    EXPECT_FALSE(monster->IsDying());
    monster->TakeDamage(30.0f);
    EXPECT_TRUE(monster->IsDying()) << "exactly 0";
    // Dying and dead are separate states; the blow brings about only the first, and Revive can
    // undo it.
    EXPECT_FALSE(monster->IsDead());
    monster->Revive();
    EXPECT_FALSE(monster->IsDying());
    EXPECT_FLOAT_EQ(50.0f, monster->GetHitpoints().Get());
}

// A blow the monster stands cries the hurt sound its template's "sounds" element names; the blow
// that knocks it out is silent here (the knock-out has its own sound).
TEST_F(MonsterInstanceTest, ABlowItStandsCriesTheHurtSoundItsTemplateNames) {
    ticpp::Document document;
    document.Parse(R"(<sounds attack="EVT_TEST_ATTACK" hurt="EVT_TEST_HURT" ko="EVT_TEST_KO"/>)");
    // Passing false makes ticpp return null instead of throwing when there is no child, so the
    // result is checked before it is dereferenced.
    ASSERT_NE(document.FirstChildElement(false), nullptr);
    TemplateXmlReader().ApplySoundNames(*document.FirstChildElement(false), *drake_);
    const MonsterInstancePtr monster = make(1);
    monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    monster->GetHitpoints().base = 50.0f;
    // Created just before the first blow, so it hears nothing from the set-up.
    const testsupport::AudioEventRecorder heard;
    monster->TakeDamage(20.0f);
    EXPECT_EQ(std::vector<std::string>{"EVT_TEST_HURT"}, heard.Names());
    monster->TakeDamage(30.0f);
    EXPECT_TRUE(monster->IsDying());
    // The recorder keeps its earlier names, so an unchanged list of one means the second blow
    // added nothing.
    EXPECT_EQ(std::vector<std::string>{"EVT_TEST_HURT"}, heard.Names());
}

TEST_F(MonsterInstanceTest, CuddlesAreCountedPerPeriod) {
    scriptedNow = 100000;
    const MonsterInstancePtr monster = make(2);
    EXPECT_TRUE(monster->CandBeCuddled()) << "never cuddled: a fresh period";
    EXPECT_TRUE(monster->Cuddle());
    scriptedNow += 60;
    // The period runs from the first cuddle and this one does not restart it. It begins at 100000,
    // so 100120 is still inside and 100121 is past. Counted from this cuddle at 100060, 100121
    // would be only 61 seconds in.
    EXPECT_TRUE(monster->Cuddle());
    EXPECT_FALSE(monster->Cuddle()) << "the limit is 2";
    EXPECT_EQ(2u, monster->GetCuddleCount());
    scriptedNow += 60; // 120 seconds after the period began: still in it
    EXPECT_FALSE(monster->CandBeCuddled());
    scriptedNow += 1;
    EXPECT_TRUE(monster->CandBeCuddled()) << "past the period";
    // The count is back at 0 although no new cuddle has taken place.
    EXPECT_EQ(0u, monster->GetCuddleCount());
}

TEST_F(MonsterInstanceTest, RecoveryAndRevivePrices) {
    constants_.setFloat(ConstantId::RecoverySkipPricePerMinute, 2.0f);
    constants_.setInt(ConstantId::RevivePriceUpToLevel2, 5);
    constants_.setInt(ConstantId::RevivePriceLevel3, 7);
    constants_.setInt(ConstantId::RevivePriceHigher, 9);
    const MonsterInstancePtr monster = make(0);
    struct Case {
        float seconds;
        int32_t cost;
    };
    // At 2 per minute, 90 seconds cost 3. 75 seconds come to 2.5 and round up to 3, while 74 come
    // to about 2.47 and round down to 2. The cost never falls below 1 in these cases, not even for
    // a time that has run out or gone negative.
    for (const Case& c : {Case{90.0f, 3}, Case{75.0f, 3}, Case{74.0f, 2}, Case{0.0f, 1}, Case{-30.0f, 1}}) {
        monster->SetRemainingTime(c.seconds);
        EXPECT_EQ(c.cost, monster->GetRecoverySkipCost()) << c.seconds;
    }
    // Levels 0 and 2 share the first price; 3 and 4 have their own.
    for (auto [level, price] : {std::pair<uint32_t, int32_t>{0, 5}, {2, 5}, {3, 7}, {4, 9}}) {
        monster->SetEvolutionLevel(level);
        EXPECT_EQ(price, monster->GetRevivePrice()) << level;
    }
    monster->SetRemainingTime(1.0f);
    // 1 - 1.5 leaves -0.5, which is why the negative case in the cost table above can occur.
    monster->Update(1.5f);
    EXPECT_FLOAT_EQ(-0.5f, monster->GetRemainingTime()) << "nothing clamps the countdown";
}

TEST_F(MonsterInstanceTest, TheSaveRecordHasItsBytesAndLoadsAtFullHealth) {
    const MonsterInstancePtr saved = make(1);
    boost::intrusive_ptr<lumora::scene::ISceneNode> node = new lumora::scene::CEmptySceneNode(0);
    saved->SetSceneNode(node);
    node->setPosition({1.0f, 2.0f, 3.0f});
    // The record begins with the node's matrix, so the absolute transformation has to be brought
    // up to date after the move.
    node->updateAbsoluteTransformation();
    saved->AddExperience(40);
    saved->SetRemainingTime(12.5f);
    saved->SetCustomName("Spike");
    // Set before the cuddle because the start of the cuddle period goes into the record.
    scriptedNow = 1000;
    saved->Cuddle();
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2);
    saved->Save(archive);

    // Sixteen floats of the matrix with the position 1, 2, 3 in its last row, then among the
    // integers the experience of 40, the remaining time, the length 5 with the name's characters,
    // and one cuddle at 1000. The name has neither terminator nor padding, so the record takes 105
    // bytes: 64 + 16 + 4 + 8 + 5 + 8.
    const std::string expected = bytesOf<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}) +
                                 bytesOf<uint32_t>({2, 0, 40, 1}) + bytesOf<float>({12.5f}) +
                                 bytesOf<uint32_t>({0, 5}) + "Spike" + bytesOf<uint32_t>({1, 1000});
    EXPECT_EQ(expected,
              std::string(reinterpret_cast<const char*>(archive.GetStreamData(2)), archive.GetStreamSize(2)));

    SaveArchive reading(false);

    testsupport::ReadBack(archive, 2, SaveArchive::Stream2, reading);
    // Built at level 0 so that the level 1 checked below can only come from the record.
    const MonsterInstancePtr loaded = make(0);
    loaded->Load(reading);
    EXPECT_FALSE(reading.HasReadError());
    // Load must consume exactly what Save wrote; a field added to one of them alone breaks this.
    EXPECT_TRUE(reading.IsCurrentStreamReadToEnd());
    EXPECT_EQ(40u, loaded->GetXp());
    EXPECT_EQ(1u, loaded->GetEvolutionLevel());
    EXPECT_FLOAT_EQ(12.5f, loaded->GetRemainingTime());
    EXPECT_EQ("Spike", loaded->GetCustomName());
    EXPECT_EQ(1u, loaded->GetCuddleCount());
    // The stats are not in the record. Load takes them from the template by the saved level, so
    // the maximum is 80 although the saved monster had 50, and the hitpoints are filled although
    // it had 0.
    EXPECT_FLOAT_EQ(80.0f, loaded->GetMaxHitpoints().Get()) << "the first form's stats";
    EXPECT_FLOAT_EQ(80.0f, loaded->GetHitpoints().Get()) << "at full health";
    EXPECT_FLOAT_EQ(3.0f, loaded->GetDamageMinimum().Get());
    EXPECT_FLOAT_EQ(7.0f, loaded->GetDamageMaximum().Get());
    EXPECT_EQ(4, loaded->GetAttackRate().Get());
    EXPECT_FLOAT_EQ(0.5f, loaded->GetResistance().Get());
    EXPECT_NE(saved->GetName(), loaded->GetName()) << "a fresh id";
}

TEST_F(MonsterInstanceTest, ADroppedMonsterFacesARandomAngleBetweenTheFacingConstants) {
    constants_.setFloat(ConstantId::FacingAngleFrom, -90.0f);
    constants_.setFloat(ConstantId::FacingAngleTo, 90.0f);
    // The range is 180 degrees, or 18000 hundredths, and the draw is reduced to it: 22500 leaves
    // 4500, so 45 degrees are added to -90.
    MonsterInstance::SetRandom([] { return 18000 + 4500; }); // 45 degrees past the first end, over 180
    const MonsterInstancePtr monster = make(2);
    monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    monster->FaceRandomDirection();
    // The hook is static and TearDown does not reset it, so it is cleared here as soon as it has
    // been used.
    MonsterInstance::SetRandom(nullptr);
    const lumora::core::quaternion& turn = monster->GetSceneNodeRef()->getRotation();
    // A quaternion holds the sine and cosine of half the turn. A turn of -45 degrees about Y gives
    // Y of about -0.383 and W of about 0.924.
    const double half = -45.0 * 3.14159265358979 / 180.0 / 2.0; // -90 + 45 degrees
    EXPECT_NEAR(0.0f, turn.X, 1e-6f);
    EXPECT_NEAR(float(std::sin(half)), turn.Y, 1e-6f);
    EXPECT_NEAR(0.0f, turn.Z, 1e-6f);
    EXPECT_NEAR(float(std::cos(half)), turn.W, 1e-6f);
}

TEST_F(MonsterInstanceTest, LuaReadsTheScriptTableWithItsEffectiveStats) {
    drake_->SetName("drake01");
    drake_->SetElementType(3);
    // Set under index 2 but reported by a monster of level 3, so the level is not used directly as
    // the index for this flag.
    drake_->GetMutableStats(2).hasProjectile = true;
    const MonsterInstancePtr monster = make(3);
    monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    monster->GetSceneNodeRef()->setPosition({1.5f, 2.0f, -3.0f});
    monster->GetSceneNodeRef()->updateAbsoluteTransformation();
    monster->GetHitpoints().base = 40.0f;
    // (40 + 10) x 2 = 100. That is above the maximum hitpoints of 50, because the value is limited
    // by its own upper constant of 500.
    monster->GetHitpoints().modifiers = {{10.0f, 2.0f}};
    monster->GetAttackRate().base = 3;
    gametest::LuaState lua;
    monster->ExportToScript(lua.state);
    // The exported table reaches the chunk as its argument. Booleans go through tostring because
    // table.concat accepts only strings and numbers, and of the id only the type is compared
    // because it differs from one monster to the next.
    const std::string read = lua.run(R"(
        local m = ...
        local s = m.stats
        return table.concat({type(m.id), tostring(m.isDead), tostring(m.isInteractive), m.xp, m.evolutionLevel,
                             m.modelID, tostring(m.hasProjectileAttack), m.name, m.elementType, m.x, m.y, m.z,
                             s.maxHitpoints, s.hitpoints, s.attackRate, s.resistance, s.one, s.zero}, ","))");
    EXPECT_EQ("string,false,true,0,3,drake01,true,,3,1.5,2,-3,50,100,3,1,1,0", read);
    // Nothing may be left on the Lua stack after the export and the run.
    EXPECT_EQ(0, lua_gettop(lua.state));
}

TEST_F(MonsterInstanceTest, ThePickNodeOfEachLevelTakesThePickId) {
    using gametest::TypedNode;
    const boost::intrusive_ptr<lumora::scene::ISceneNode> root = new lumora::scene::CEmptySceneNode(0);
    const boost::intrusive_ptr<lumora::scene::ISceneNode> box = new lumora::scene::CEmptySceneNode(0);
    box->setName("bbox");
    const boost::intrusive_ptr<TypedNode> skin(new TypedNode(lumora::scene::ESNT_DATABASE_SKINNED_MESH));
    const boost::intrusive_ptr<TypedNode> modular(new TypedNode(lumora::scene::ESNT_DATABASE_MODULAR_MESH));
    const boost::intrusive_ptr<TypedNode> secondModular(
        new TypedNode(lumora::scene::ESNT_DATABASE_MODULAR_MESH));
    // The order of the children matters: the first modular mesh has to come before the second for
    // the check that only the first is marked.
    for (const auto& child :
         std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>{box, skin, modular, secondModular})
        root->addChild(child);
    struct Case {
        uint32_t level;
        lumora::scene::ISceneNode* picked;
    };
    // Level 0 is picked by the child named bbox, level 1 by the skinned mesh, and levels 2 and 4
    // by the first modular mesh.
    for (const Case& c :
         {Case{0, box.get()}, Case{1, skin.get()}, Case{2, modular.get()}, Case{4, modular.get()}}) {
        const MonsterInstancePtr monster = make(c.level);
        monster->SetSceneNode(root);
        // The cases share these nodes, so the ids are cleared to keep a mark from one case out of
        // the next. The casts give the list a single element type.
        for (lumora::scene::ISceneNode* node :
             {box.get(), static_cast<lumora::scene::ISceneNode*>(skin.get()),
              static_cast<lumora::scene::ISceneNode*>(modular.get()),
              static_cast<lumora::scene::ISceneNode*>(secondModular.get())})
            node->setID(0);
        monster->SetPickable(true);
        EXPECT_TRUE(monster->IsPickable());
        EXPECT_EQ(1, c.picked->getID()) << c.level;
        EXPECT_EQ(0, secondModular->getID()) << "only the first";
        monster->SetPickable(false);
        EXPECT_EQ(0, c.picked->getID()) << c.level;
    }
    const MonsterInstancePtr bare = make(2);
    bare->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    bare->SetPickable(true); // no pick node: nothing to mark
    EXPECT_EQ(nullptr, bare->FindPickNode());
}

TEST_F(MonsterInstanceTest, AMonsterBelowTheLevelLimitTellsItWasAdded) {
    // The limit itself is excluded: with 2, level 1 sends the event and level 2 does not.
    constants_.setInt(ConstantId::AddedEventLevelLimit, 2);
    make(1)->Initialize();
    EXPECT_EQ(std::vector<int32_t>{MonsterEvent::ADDED}, events_.kinds);
    make(2)->Initialize();
    EXPECT_EQ(1u, events_.kinds.size()) << "an adult is not new";
}

} // namespace
