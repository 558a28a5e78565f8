// The battle's preparation on a stand-in combat mode: enemies of the selected mission, the player's
// monsters into the slots as fighting copies, the element cards and effects, and the walk and camera
// flight to the fight.
#include "CombatFixture.h"
#include "game/LifeFixture.h"

#include "engine/anim/AnimationKeys.h"
#include "game/data/ElementTable.h"
#include "game/economy/CampaignProgress.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

using gametest::CombatFixture;
using gametest::StandInBattlefield;
using Spot = CombatBattlefield::Spot;
using lumora::core::vector3df;

constexpr int32_t kFireElement = 1;
constexpr int32_t kWaterElement = 2;

class CombatTeamSetupTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fire_->SetName("fire");
        fire_->SetElementType(kFireElement);
        water_->SetName("water");
        water_->SetElementType(kWaterElement);
        // The field finds templates by these names, so the enemy names given to selectMission()
        // must be among them.
        battlefield_.templates = {{"fire", fire_}, {"water", water_}};
        setString(ConstantId::ElementFx1, "fx_fire_strong");
        setString(ConstantId::WeakFx, "fx_weak");
        files_.Put("combat.lua", gametest::kLoggingScript);
        combat_->Init("combat.lua");
        combat_->Setup(&battlefield_);
        // Made last, so the recorder hears the sounds of the test and not those of the setup.
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        // The recorder goes before the base fixture takes the game down.
        audio_.reset();
        CombatFixture::TearDown();
    }
    static void setString(ConstantId id, const std::string& value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }
    // An encounter of the enemies, selected.
    void selectMission(const std::vector<std::string>& enemies) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = "m1";
        mission->nodeId = "node1";
        for (size_t i = 0; i < enemies.size(); ++i)
            mission->enemyTemplateIds[i] = enemies[i];
        game_->campaign.AddEncounter(mission);
        game_->campaign.SelectMission("node1");
    }
    // One of the player's own monsters in the Game's manager.
    MonsterInstancePtr ownMonster(const std::string& id, const std::shared_ptr<MonsterTemplate>& of) {
        MonsterInstancePtr monster(new MonsterInstance(of));
        monster->SetName(id);
        game_->GetManagers().GetMonsterManager()->AddInstance(monster);
        return monster;
    }
    MonsterInstancePtr find(const std::string& id) {
        return game_->GetManagers().GetMonsterManager()->FindInstance(id);
    }
    std::vector<std::string> spawnedEffects() const {
        std::vector<std::string> names;
        for (const auto& effect : game_->effects.GetSpawnedEffects())
            names.push_back(effect.templateName);
        return names;
    }

    std::shared_ptr<MonsterTemplate> fire_ = std::make_shared<MonsterTemplate>("fire");
    std::shared_ptr<MonsterTemplate> water_ = std::make_shared<MonsterTemplate>("water");
    StandInBattlefield battlefield_;
    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
};

// The gap at the second place ends the count, so "fire" behind it is ignored and the battle
// shrinks from 3 fights to 1. That single fight uses spot 1, the middle one, and not spot 0.
TEST_F(CombatTeamSetupTest, AMissionWithoutASecondEnemyGivesOneFightAtTheMiddlePosition) {
    ASSERT_EQ(combat_->GetFightCount(), 3); // the most the battle holds
    selectMission({"water", "", "fire"});
    // The spot has to be placed before SpawnEnemies(), which puts the enemy there.
    battlefield_.PlaceSpot(Spot::EnemySpawn, 1, vector3df(5.0f, 0.0f, 2.0f));
    combat_->RequestMachines();
    ASSERT_EQ(combat_->GetFightCount(), 1);
    combat_->SpawnEnemies();
    ASSERT_EQ(combat_->GetEnemies().size(), 1u);
    const MonsterInstancePtr enemy = combat_->GetEnemies()[0];
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->GetSceneNodeRef()->getAbsolutePosition(), vector3df(5.0f, 0.0f, 2.0f));
    EXPECT_EQ(enemy->GetCombatRole(), MonsterInstance::kEnemyRole);
    EXPECT_TRUE(enemy->IsInteractive());
    EXPECT_EQ(battlefield_.spawns, (std::vector<std::string>{"water 0 270 1"}));
}

// One enemy means one slot, so the second monster has to displace the first. The first leaves the
// team, and its copy leaves the manager, the scene and the slot.
TEST_F(CombatTeamSetupTest, AddingIntoAFilledSlotTakesTheFirstMonsterOutOfTheTeamAndOffTheField) {
    selectMission({"water"});
    combat_->RequestMachines();
    combat_->SpawnEnemies();
    const MonsterInstancePtr first = ownMonster("first", fire_);
    const MonsterInstancePtr second = ownMonster("second", fire_);
    combat_->AddMonster("first");
    // Holding the copy keeps it alive past its removal, so its name and node can still be checked
    // afterwards.
    const MonsterInstancePtr firstCopy = combat_->GetSlots()[0].combatCopy;
    ASSERT_TRUE(firstCopy);
    EXPECT_EQ(firstCopy->GetCombatRole(), MonsterInstance::kCombatCopyRole);
    EXPECT_TRUE(first->IsInCombatTeam());

    combat_->AddMonster("second");
    EXPECT_FALSE(first->IsInCombatTeam());
    EXPECT_FALSE(find(firstCopy->GetName()));
    EXPECT_EQ(firstCopy->GetSceneNodeRef()->getParent(), nullptr);
    EXPECT_EQ(combat_->GetSlots()[0].monster, second);
    ASSERT_TRUE(combat_->GetSlots()[0].combatCopy);
    EXPECT_NE(combat_->GetSlots()[0].combatCopy, firstCopy);
    EXPECT_TRUE(battlefield_.IsSlotFilled(0));
    // The marker is hidden for the first monster alone, as the slot was already filled when the
    // second came.
    EXPECT_EQ(std::count(battlefield_.calls.begin(), battlefield_.calls.end(), "hide marker 0"), 1);
}

// A monster already in the team and an unknown id are both turned away before anything is spawned,
// so the one sound belongs to the first add.
TEST_F(CombatTeamSetupTest, ASecondAddOfAMonsterDoesNothingNotEvenTheSound) {
    selectMission({"water"});
    combat_->RequestMachines();
    ownMonster("first", fire_);
    combat_->AddMonster("first");
    const size_t spawns = battlefield_.spawns.size();
    combat_->AddMonster("first");
    combat_->AddMonster("nobody");
    EXPECT_EQ(battlefield_.spawns.size(), spawns);
    EXPECT_EQ(audio_->Names(), (std::vector<std::string>{"EVT_MONSTER_ADD"}));
}

// 1.5 brings the strong effect, while 1.0001 does not, although it is above 1. The threshold
// therefore lies higher than a bare advantage, and tiny deviations show nothing.
TEST_F(CombatTeamSetupTest, OnlyAMultiplierAboveTheThresholdSpawnsTheElementsEffect) {
    struct Case {
        float multiplier;
        std::vector<std::string> effects;
    };
    const Case cases[] = {{1.5f, {"fx_fire_strong"}}, {1.0001f, {}}};
    for (const Case& c : cases) {
        // Effects of the case before would otherwise be counted again. The machine is new for each
        // case as well, so its slot starts empty.
        game_->effects.Clear();
        game_->GetElementTable()[kFireElement].multipliers[kWaterElement] = c.multiplier;
        CombatStateMachine combat(game_->campaign);
        combat.Setup(&battlefield_);
        selectMission({"water"});
        combat.RequestMachines();
        combat.SpawnEnemies();
        // The multiplier is part of the id, so the two cases add different monsters: "own1.500000"
        // and "own1.000100".
        ownMonster("own" + std::to_string(c.multiplier), fire_);
        combat.AddMonster("own" + std::to_string(c.multiplier));
        EXPECT_EQ(spawnedEffects(), c.effects) << c.multiplier;
    }
}

// The table is read from the attacker's side: here water gets 2.0 against fire, so the player's
// fire copy is the weak one. Its own multiplier against water is not raised, hence no strong
// effect beside it.
TEST_F(CombatTeamSetupTest, TheCopyWeakAgainstItsEnemyShowsTheWeakEffect) {
    game_->GetElementTable()[kWaterElement].multipliers[kFireElement] = 2.0f;
    selectMission({"water"});
    combat_->RequestMachines();
    combat_->SpawnEnemies();
    ownMonster("own", fire_);
    combat_->AddMonster("own");
    EXPECT_EQ(spawnedEffects(), (std::vector<std::string>{"fx_weak"}));
}

// An add without an enemy raises kind 10 alone. After the enemies are spawned, the next add brings
// two more events, the matchup last, with the player's template first and the enemy's second.
TEST_F(CombatTeamSetupTest, TheMatchupEventCarriesBothTemplatesAndNoEnemyMeansNoMatchup) {
    selectMission({"water"});
    combat_->RequestMachines();
    ownMonster("early", fire_);
    combat_->AddMonster("early"); // before the enemies are spawned
    EXPECT_EQ(recorder_->kinds(), (std::vector<int32_t>{10}));
    combat_->SpawnEnemies();
    ownMonster("own", fire_);
    combat_->AddMonster("own");
    // An ASSERT, because events[2] is read next.
    ASSERT_EQ(recorder_->events.size(), 3u);
    EXPECT_EQ(recorder_->events[2].kind, 44);
    EXPECT_EQ(recorder_->events[2].text1, "fire");
    EXPECT_EQ(recorder_->events[2].text2, "water");
}

// Removal goes by the copy's id, not by that of the player's monster. An unknown id leaves the
// slot alone; the right one empties it, deletes the copy from the manager and lets the monster out
// of the team.
TEST_F(CombatTeamSetupTest, RemovingACopyEmptiesItsSlot) {
    selectMission({"water"});
    combat_->RequestMachines();
    const MonsterInstancePtr own = ownMonster("own", fire_);
    combat_->AddMonster("own");
    // Noted beforehand, since the slot no longer holds the copy once it is removed.
    const std::string copyId = combat_->GetSlots()[0].combatCopy->GetName();
    combat_->RemoveMonster("nothing");
    EXPECT_TRUE(combat_->GetSlots()[0].combatCopy);
    combat_->RemoveMonster(copyId);
    EXPECT_FALSE(combat_->GetSlots()[0].combatCopy);
    EXPECT_FALSE(own->IsInCombatTeam());
    EXPECT_FALSE(find(copyId));
    EXPECT_FALSE(battlefield_.IsSlotFilled(0));
}

// Both sides travel by a jump, and each reports on its own when it arrives, so two fighters give
// two events.
TEST_F(CombatTeamSetupTest, EveryMonsterThatArrivesAtItsFightSpotIsReported) {
    selectMission({"water"});
    combat_->RequestMachines();
    combat_->SpawnEnemies();
    ownMonster("own", fire_);
    combat_->AddMonster("own");
    // With a single fight the middle spot, 1, is the target. It must be placed before the move
    // starts.
    battlefield_.PlaceSpot(Spot::PlayerFight, 1, vector3df(3.0f, 0.0f, 0.0f));
    const MonsterInstancePtr copy = combat_->GetSlots()[0].combatCopy;
    const MonsterInstancePtr enemy = combat_->GetEnemies()[0];
    // The jump needs a clip to play. Its length is 100, so advancing by 150 below carries it past
    // its end, where the arrival is reported.
    for (const MonsterInstancePtr& monster : {copy, enemy})
        monster->SetAnimationPlayer(gametest::clipPlayer({{ANIM_JUMP, 100}}));
    combat_->MoveMonstersToCombatSpots();
    for (const MonsterInstancePtr& monster : {copy, enemy})
        animate(monster, 150.0f, true);
    EXPECT_EQ(copy->GetSceneNodeRef()->getPosition(), vector3df(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(log(*combat_), "AnimationEvent|IsInPlace|;AnimationEvent|IsInPlace|;");
}

TEST_F(CombatTeamSetupTest, TheCameraFliesToTheCombatCameraAndReportsItsArrival) {
    combat_->SetCameraToCombatCam();
    ASSERT_EQ(battlefield_.flights, (std::vector<lumora::scene::ISceneNode*>{battlefield_.camera.get()}));
    EXPECT_EQ(battlefield_.flightTuning, (std::array<float, 3>{0.4f, 0.003f, 0.3f}));
    // Calling an empty std::function would throw, so the callback is checked first.
    ASSERT_TRUE(battlefield_.flightEnd);
    battlefield_.flightEnd();
    EXPECT_EQ(log(*combat_), "CameraEvent|IsInPlace|;");
}

TEST_F(CombatTeamSetupTest, TouchingAnEnemyShowsItsSlotsCards) {
    selectMission({"water"});
    combat_->RequestMachines();
    combat_->SpawnEnemies();
    const MonsterInstancePtr enemy = combat_->GetEnemies()[0];
    // Earlier steps have made interface calls of their own, so just those after this count are
    // looked at.
    const size_t before = calls().size();
    enemy->GetTouchListeners().Notify(MonsterTouchedEvent{enemy.get()});
    const std::vector<std::string> all = calls();
    const std::vector<std::string> made(all.begin() + std::ptrdiff_t(before), all.end());
    ASSERT_FALSE(made.empty());
    // rfind() with position 0 matches at the very start, so the result 0 means that the call
    // begins with this text. The remaining arguments are left open.
    EXPECT_EQ(made.back().rfind("bottomBar.onShowOpponent(1, ", 0), 0u) << made.back();
}

// The monsters outlive the machine: none keeps a listener that would call it once it is gone.
TEST_F(CombatTeamSetupTest, TheReleasedMachineLeavesNoTapListenerOnItsMonsters) {
    auto combat = std::make_unique<CombatStateMachine>(game_->campaign);
    combat->Setup(&battlefield_);
    selectMission({"water"});
    combat->RequestMachines();
    combat->SpawnEnemies();
    ownMonster("own", fire_);
    combat->AddMonster("own");
    // These two pointers keep the monsters alive beyond the machine, so that their listeners can
    // still be counted.
    const MonsterInstancePtr enemy = combat->GetEnemies()[0];
    const MonsterInstancePtr copy = combat->GetSlots()[0].combatCopy;
    // Shows that a listener was there, so that the 0 after the release means it was taken off.
    ASSERT_EQ(enemy->GetTouchListeners().Size(), 1u);
    combat.reset();
    EXPECT_EQ(enemy->GetTouchListeners().Size(), 0u);
    EXPECT_EQ(copy->GetTouchListeners().Size(), 0u);
}

} // namespace
