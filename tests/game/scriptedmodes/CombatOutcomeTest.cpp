// The battle's fights on a stand-in combat mode: their start from the pools, winners taking on the
// winners of the other side, the outcome with its goals and the campaign's progress, and the field
// cleared at the end.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/Hud.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

using gametest::CombatFixture;
using gametest::StandInBattlefield;
using Spot = CombatBattlefield::Spot;
using lumora::core::vector3df;

// A single hit of this size has to bring down any monster made with kMaxHitpoints, because
// endFight strikes once.
constexpr float kKnockOut = 1000.0f;

// The fights are paired by hand or started from the pools, and a test decides who loses. The
// machine's reaction is read from its slots, its waiting lists, the HUD and the recorded events.
class CombatOutcomeTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        files_.Put("combat.lua", gametest::kLoggingScript);
        // Skirmishes and powerups share one script file here. Both names are set before a test
        // fills a pool or makes a fight.
        ConstantsTable::GetInstance().GetMutable(ConstantId::FightScriptFile)->SetString("fight.lua");
        ConstantsTable::GetInstance().GetMutable(ConstantId::PowerupScriptFile)->SetString("fight.lua");
        combat_->Init("combat.lua");
        combat_->Setup(&field_);
    }
    void TearDown() override { CombatFixture::TearDown(); }
    // Fights of a copy against an enemy in each slot, copy i at x = i, enemy i at x = 10 + i; the fight
    // spots of slot i at x = i.
    void pairFights(int32_t count) {
        // The count comes first because the slots and their HUD positions depend on it. Monsters
        // and fights are appended, so a test that pairs twice has to reset the combat state and
        // empty copies_ and enemies_ in between, or index i would name an old monster.
        combat_->SetFightCount(count);
        for (int32_t i = 0; i < count; ++i) {
            copies_.push_back(makeMonster("copy" + std::to_string(i), kMaxHitpoints, float(i)));
            enemies_.push_back(makeMonster("enemy" + std::to_string(i), kMaxHitpoints, float(10 + i)));
            FightSlot& slot = combat_->GetSlots()[size_t(i)];
            // The player's own monster and the copy that fights for it are two objects. Damage
            // goes to the copy, and the team flag belongs to the own one.
            slot.monster = makeMonster("own" + std::to_string(i), kMaxHitpoints);
            slot.combatCopy = copies_.back();
            slot.slotIndex = i;
            slot.hudIndex = combat_->HudIndexOfSlot(i);
            combat_->GetEnemies()[size_t(i)] = enemies_.back();
            combat_->GetFights().push_back(
                makeFight(combat_->HudIndexOfSlot(i), enemies_.back(), copies_.back()));
            const int32_t position = combat_->HudIndexOfSlot(i);
            // The two sides' spots differ in Z, 5 for the player and 9 for the enemy, and the
            // slots differ in X. A position therefore tells both the slot and the side a monster
            // was moved to.
            field_.PlaceSpot(Spot::PlayerFight, position, vector3df(float(i), 0.0f, 5.0f));
            field_.PlaceSpot(Spot::EnemyFight, position, vector3df(float(i), 0.0f, 9.0f));
        }
    }
    // The fight's script ends it with the monster knocked out.
    void endFight(int32_t fight, const MonsterInstancePtr& loser) {
        // The loser has to be down before the machine looks at the ended fight, since that is how
        // it tells the winner. The update by zero seconds makes it look without letting any time
        // pass.
        loser->TakeDamage(kKnockOut);
        combat_->GetFights()[size_t(fight)]->SetEnded();
        combat_->Update(0.0f);
    }
    bool hudVisible(const std::string& clip) { return game_->GetHud()->IsClipVisible(clip); }
    void showAllFightHud() {
        // Each position is shown first, so that a clip found hidden later was hidden by the
        // machine.
        for (int32_t position = 0; position < CombatStateMachine::kHudPositions; ++position) {
            ShowMonsterSlot(position);
            ShowOpponentSlot(position);
        }
    }
    std::vector<int32_t> requirementsAmong(std::initializer_list<int32_t> kinds) const {
        std::vector<int32_t> seen;
        // Order and repeats are kept, so a test can check in which order events were sent and how
        // many times.
        for (const auto& sent : recorder_->events)
            if (std::find(kinds.begin(), kinds.end(), sent.kind) != kinds.end()) seen.push_back(sent.kind);
        return seen;
    }
    // The campaign's current mission, selected.
    void selectCurrentMission() {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = "m1";
        mission->nodeId = "node1";
        mission->encounterId = "enc1.tga";
        game_->campaign.AddMission(mission);
        // An empty mission follows the current one and gives the campaign somewhere to go: a
        // victory moves the unlocked index from 0 to 1.
        game_->campaign.AddMission(boost::make_shared<MissionRecord>());
        game_->campaign.SelectMission("node1");
    }

    StandInBattlefield field_;
    // These lists hold the monsters as well as the machine does, so tests can still look at them
    // after they have left their slots.
    std::vector<MonsterInstancePtr> copies_;
    std::vector<MonsterInstancePtr> enemies_;
};

// Two copies win while the third fight goes to its enemy: the oldest winner takes it on at the third
// fight's spot, its own fight's HUD goes and the other winner keeps waiting.
TEST_F(CombatOutcomeTest, AnEnemyThatWinsTakesOnTheOldestWaitingWinnerAtItsOwnFight) {
    pairFights(3);
    showAllFightHud();
    endFight(0, enemies_[0]);
    endFight(1, enemies_[1]);
    EXPECT_EQ(combat_->GetFreeWinners().size(), 2u);
    // The finished fight becomes null in its place and is not removed from the list, so fight 2
    // can still be found at index 2.
    EXPECT_EQ(combat_->GetFights()[0], nullptr);
    EXPECT_FALSE(combat_->AreAllFightsDone());

    const auto third = combat_->GetFights()[2];
    // The log so far is kept, because the fight's script goes on running. The rematch must add one
    // start_duel to it and nothing else, such as a second init.
    const std::string before = log(*third);
    endFight(2, copies_[2]);
    ASSERT_EQ(combat_->GetFights()[2], third) << "the fight goes on with a new pair";
    EXPECT_EQ(third->GetMonster(SkirmishStateMachine::kPlayerSide), copies_[0]);
    EXPECT_EQ(third->GetMonster(SkirmishStateMachine::kEnemySide), enemies_[2]);
    EXPECT_FALSE(third->HasEnded());
    EXPECT_EQ(log(*third), before + "flash|start_duel|;");
    // The copy now stands at the player's fight spot of slot 2, where X is 2 and Z is 5.
    EXPECT_EQ(copies_[0]->GetSceneNodeRef()->getPosition(), vector3df(2.0f, 0.0f, 5.0f));
    EXPECT_FALSE(hudVisible("monster0")) << "the winner's old fight";
    EXPECT_TRUE(hudVisible("monster1"));
    // Slot 0 keeps its copy and takes over the number of the fight it moved to. Slot 2 has lost
    // its copy and gets -1, for no fight.
    EXPECT_EQ(combat_->GetSlots()[0].slotIndex, 2);
    EXPECT_EQ(combat_->GetSlots()[2].slotIndex, -1) << "the beaten copy left the fight";
    ASSERT_EQ(combat_->GetFreeWinners().size(), 1u);
    EXPECT_EQ(combat_->GetFreeWinners()[0].combatCopy, copies_[1]);

    // Copy 0 now beats the last enemy. The player wins although copy 2 fell, since it is the
    // enemies that have nobody left.
    endFight(2, enemies_[2]);
    EXPECT_TRUE(combat_->AreAllFightsDone());
    EXPECT_TRUE(combat_->DidPlayerWin());
}

// An enemy that won waits; a copy winning elsewhere then takes it on at its own fight's enemy spot.
TEST_F(CombatOutcomeTest, ACopyThatWinsTakesOnAWaitingEnemy) {
    pairFights(2);
    showAllFightHud();
    endFight(0, copies_[0]);
    ASSERT_EQ(combat_->GetWaitingEnemies().size(), 1u);
    EXPECT_EQ(combat_->GetWaitingEnemies()[0].enemy, enemies_[0]);
    // The beaten copy's slot gives up its HUD position, and -1 stands for none.
    EXPECT_EQ(combat_->GetSlots()[0].hudIndex, -1);

    const auto second = combat_->GetFights()[1];
    endFight(1, enemies_[1]);
    ASSERT_EQ(combat_->GetFights()[1], second);
    EXPECT_EQ(second->GetMonster(SkirmishStateMachine::kEnemySide), enemies_[0]);
    EXPECT_EQ(second->GetMonster(SkirmishStateMachine::kPlayerSide), copies_[1]);
    // The waiting enemy has moved to the enemy fight spot of slot 1, where X is 1 and Z is 9. The
    // copy that won stays in its own fight.
    EXPECT_EQ(enemies_[0]->GetSceneNodeRef()->getPosition(), vector3df(1.0f, 0.0f, 9.0f));
    EXPECT_FALSE(hudVisible("opponent1")) << "the first fight's position, 1 of two fights";
    EXPECT_TRUE(combat_->GetWaitingEnemies().empty());

    // With the second copy beaten too, the player has nobody left and the battle ends as lost.
    endFight(1, copies_[1]);
    EXPECT_TRUE(combat_->AreAllFightsDone());
    EXPECT_FALSE(combat_->DidPlayerWin());
}

// A victory completes the current mission with its goals; a defeat or a surrender only ends it.
TEST_F(CombatOutcomeTest, AVictoryAdvancesTheCampaignAndADefeatOrSurrenderDoesNot) {
    struct Case {
        const char* name;
        bool copyStands;
        bool surrender;
        bool won;
    };
    const Case cases[] = {
        {"won", true, false, true}, {"lost", false, false, false}, {"surrendered", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new campaign and an emptied battle, so the unlocked index and
        // the recorded events belong to this case alone.
        game_->campaign = CampaignProgress();
        selectCurrentMission();
        combat_->ResetCombatState();
        copies_.clear();
        enemies_.clear();
        recorder_->events.clear();
        pairFights(1);
        // The copy goes down without its fight being ended. That is enough to lose, but it does
        // not finish the fights, which is why AreAllFightsDone is false for both "won" and "lost".
        if (!c.copyStands) copies_[0]->TakeDamage(kKnockOut);
        // The copy still stands here, so the surrender itself has to turn the outcome into a loss.
        if (c.surrender) combat_->SurrenderFight();
        EXPECT_EQ(combat_->AreAllFightsDone(), c.surrender) << "a surrender ends every fight";
        EXPECT_EQ(combat_->DidPlayerWin(), c.won);
        combat_->ShowVictoryDialog();
        EXPECT_EQ(game_->campaign.GetUnlockedIndex(), c.won ? 1 : 0);
        const std::vector<int32_t> won = {35, 38, 39, 15};
        // The order counts as well: a victory sends 35, 38, 39 and then 15. The other outcomes
        // send 38 alone, with 0 as its second number instead of 1.
        EXPECT_EQ(requirementsAmong({35, 38, 39, 15}), c.won ? won : std::vector<int32_t>{38});
        for (const auto& sent : recorder_->events) {
            if (sent.kind == 38) {
                EXPECT_EQ(sent.number2, c.won ? 1 : 0);
            }
        }
    }
}

TEST_F(CombatOutcomeTest, ShortPoolsStartNothingAndFullOnesPairAndStartEveryFight) {
    pairFights(2);
    // The fights made by hand are dropped while the slots, copies and enemies stay, so StartCombat
    // has pairs to work on but must take its fights from the pools.
    combat_->GetFights().clear();
    combat_->FillSkirmishPool(2);
    // Two fights need two skirmish machines and three powerup machines each, 2 x 3 = 6. Five is
    // one short, and then StartCombat leaves everything as it was.
    combat_->FillPowerupPool(5);
    EXPECT_FALSE(combat_->AreStateMachinesReady());
    combat_->StartCombat();
    EXPECT_FALSE(combat_->IsCombatRunning());
    EXPECT_TRUE(combat_->GetFights().empty());

    combat_->FillPowerupPool(6);
    // The wish to pause is set while the battle is still being prepared. The start clears it and
    // queues the Pause event, which the script hears after the dispatch further down.
    field_.pausePending = true;
    combat_->StartCombat();
    EXPECT_TRUE(combat_->IsCombatRunning());
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 0u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 0u);
    ASSERT_EQ(combat_->GetFights().size(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        const auto& fight = combat_->GetFights()[size_t(i)];
        EXPECT_EQ(fight->GetMonster(SkirmishStateMachine::kPlayerSide), copies_[size_t(i)]);
        EXPECT_EQ(fight->GetHudIndex(), combat_->HudIndexOfSlot(i));
        EXPECT_EQ(log(*fight), "flash|start_duel|;");
        const FightSlot& slot = combat_->GetSlots()[size_t(i)];
        EXPECT_TRUE(slot.powerupsActive);
        // Each of the slot's powerup machines is tied to the slot's own copy and HUD position, so
        // a powerup acts on the fight it is shown at.
        for (const auto& powerup : slot.powerupMachines) {
            ASSERT_NE(powerup, nullptr);
            EXPECT_EQ(powerup->GetMonster(), copies_[size_t(i)]);
            EXPECT_EQ(powerup->GetHudIndex(), combat_->HudIndexOfSlot(i));
        }
    }
    for (int32_t index = 0; index < CombatStateMachine::kPowerupCount; ++index)
        EXPECT_TRUE(combat_->IsPowerupAvailable(index));
    EXPECT_FALSE(field_.pausePending);
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ(log(*combat_), "flash|Pause|;") << "a pause asked for while preparing comes with the start";
}

TEST_F(CombatOutcomeTest, TheEndTakesTheTeamOutAndClearsTheField) {
    pairFights(2);
    MonsterManager& monsters = *game_->GetManagers().GetMonsterManager();
    // The monsters are put where a real battle has them, in the manager and the copies also under
    // the field's node, so that their removal can be seen.
    for (size_t i = 0; i < 2; ++i) {
        monsters.AddInstance(copies_[i]);
        monsters.AddInstance(enemies_[i]);
        field_.field->addChild(copies_[i]->GetSceneNodeRef());
        combat_->GetSlots()[i].monster->SetInCombatTeam(true);
    }
    // The own monster is fetched before the end, because EndCombat empties the slots it would be
    // read from.
    const MonsterInstancePtr own = combat_->GetSlots()[0].monster;
    combat_->SetCombatRunning(true);
    // One powerup is switched off first to show that the end makes it available again for the next
    // battle.
    combat_->SetPowerupAvailable(1, false);
    combat_->EndCombat();
    EXPECT_FALSE(combat_->IsCombatRunning());
    EXPECT_FALSE(own->IsInCombatTeam());
    EXPECT_TRUE(monsters.instances.empty()) << "copies and enemies left the manager";
    EXPECT_EQ(copies_[0]->GetSceneNodeRef()->getParent(), nullptr);
    EXPECT_TRUE(combat_->GetFights().empty());
    // The slots keep their number and lose their contents, so code that goes by slot index still
    // finds two entries afterwards.
    EXPECT_EQ(combat_->GetSlots().size(), 2u);
    EXPECT_EQ(combat_->GetSlots()[0].combatCopy, nullptr);
    EXPECT_EQ(combat_->GetEnemies()[1], nullptr);
    EXPECT_TRUE(combat_->IsPowerupAvailable(1));
    // The game's character updater keeps the battle's monsters as these vectors do: their tags over
    // the field do not stay on the screen after the battle.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copies_[i]->GetWidget(), nullptr) << i;
        EXPECT_EQ(enemies_[i]->GetWidget(), nullptr) << i;
    }
}

// Each copy's win over its enemy is a goal; three copies of one element win once more.
TEST_F(CombatOutcomeTest, AFullTeamOfOneElementWinsAGoalOfItsOwn) {
    // Each copy sends one 15 for its win. The copies share an element, and the extra 36 follows
    // once at the end when there are three of them; two are not a full team.
    const std::map<int32_t, std::vector<int32_t>> sentByFights = {{2, {15, 15}}, {3, {15, 15, 15, 36}}};
    for (const auto& [fights, sent] : sentByFights) {
        combat_->ResetCombatState();
        copies_.clear();
        enemies_.clear();
        recorder_->events.clear();
        pairFights(fights);
        combat_->ShowVictoryDialog();
        EXPECT_EQ(requirementsAmong({15, 36}), sent) << fights;
    }
}

// An encounter's start reads the battles fought so far; a count the settings do not hold as a whole
// number from 0 on reads as none.
TEST_F(CombatOutcomeTest, AnEncountersStartReadsItsBattlesFoughtAndADamagedCountAsNone) {
    auto mission = boost::make_shared<MissionRecord>();
    mission->nodeId = "node9";
    // The number becomes part of the settings key the battle count is read from: 9 gives "bpt9".
    mission->numericId = 9;
    mission->isEncounter = true;
    game_->campaign.AddEncounter(mission);
    game_->campaign.SelectMission("node9");
    // Text counts as a number only if the whole of it is one, so the space in "5 " spoils it. A
    // negative count reads as 0, and so does 99999999999, which is above the 2147483647 an int32_t
    // can hold.
    const std::map<std::string, int32_t> cases = {{"4", 4},  {"x", 0},           {"", 0},
                                                  {"-3", 0}, {"99999999999", 0}, {"5 ", 0}};
    for (const auto& [stored, read] : cases) {
        SettingsStore::GetInstance().Set("bpt9", stored);
        // Both pools are filled to match the current number of fights before each start, because a
        // short pool would keep StartCombat from reaching the count.
        combat_->FillSkirmishPool(combat_->GetFightCount());
        combat_->FillPowerupPool(CombatStateMachine::kPowerupCount * combat_->GetFightCount());
        combat_->StartCombat();
        EXPECT_EQ(combat_->GetBattlesPlayed(), read) << '"' << stored << '"';
        // The battle is ended so that the next stored value meets a fresh start.
        combat_->EndCombat();
    }
    // The settings store is shared by the whole program, so the key is removed for the tests that
    // follow.
    SettingsStore::GetInstance().Remove("bpt9");
}

// The observer captures nothing and reaches the list through this function. The list outlives a
// single case, so each case clears it first.
std::vector<std::pair<int32_t, std::vector<int32_t>>>& trackedEvents() {
    static std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
    return events;
}

// A battle is tracked at each fight's start, at its own start with the battles and recoveries before
// it, and at its end with its outcome, whole seconds, counters and the rewards of a victory only.
TEST_F(CombatOutcomeTest, ABattleIsTrackedAtItsFightsItsStartAndItsEnd) {
    constexpr int32_t kFightStart = 11, kBattleStart = 12, kBattleEnd = 13;
    constexpr int32_t kDrakeNumber = 7001;
    // The number is set on the template the copies are made from, so each fight's start reports
    // the same 7001.
    template_->SetTrackingId(kDrakeNumber);
    auto mission = boost::make_shared<MissionRecord>();
    mission->nodeId = "node7";
    mission->numericId = 7;
    mission->isEncounter = true;
    mission->softCurrencyReward = 50;
    mission->xpReward = 20;
    game_->campaign.AddEncounter(mission);
    game_->campaign.SelectMission("node7");
    TrackingEvents::SetEnabled(true);
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        // The three ids follow one another, so the range check lets through these kinds and keeps
        // other tracked events out of the comparison.
        if (id >= kFightStart && id <= kBattleEnd) trackedEvents().push_back({id, values});
    });
    struct Case {
        const char* name;
        bool surrender;
        std::vector<int32_t> end;
    };
    // The fourth value is the time in whole seconds: 1.5 + 1.0 = 2.5 is reported as 2. The rewards
    // of 50 and 20 are the mission's own, and after the surrender both are 0. The third value
    // differs with the outcome.
    const Case cases[] = {{"won", false, {1, 7, 30712, 2, 0, 0, 50, 20, 0, 0}},
                          {"surrendered", true, {1, 7, 30714, 2, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trackedEvents().clear();
        combat_->ResetCombatState();
        copies_.clear();
        enemies_.clear();
        pairFights(2);
        // The fights made by hand are dropped so that StartCombat creates them from the pools and
        // tracks their starts.
        combat_->GetFights().clear();
        combat_->FillSkirmishPool(2);
        combat_->FillPowerupPool(6);
        // The recovery is bought before the start and is the last value of the battle's start
        // event. It reads 1 in both cases, so it does not add up from one battle to the next.
        combat_->CountRecoveryBought();
        combat_->StartCombat();
        combat_->Update(1.5f);
        combat_->Update(1.0f);
        if (c.surrender) combat_->SurrenderFight();
        combat_->ShowVictoryDialog();
        std::vector<std::pair<int32_t, std::vector<int32_t>>> expected;
        for (const MonsterInstancePtr& copy : copies_)
            expected.push_back({kFightStart, {kDrakeNumber, int32_t(copy->GetEvolutionLevel()), 7}});
        // The third value is the number of battles fought before. It is 0 for the first case and 1
        // for the second, because the first battle was stored under "bpt7", so the two cases
        // depend on their order.
        expected.push_back({kBattleStart, {1, 7, c.surrender ? 1 : 0, 1}});
        expected.push_back({kBattleEnd, c.end});
        EXPECT_EQ(trackedEvents(), expected);
    }
    // The observer and the stored count would outlast this test, so both are taken away.
    TrackingEvents::SetObserver(nullptr);
    SettingsStore::GetInstance().Remove("bpt7");
}

} // namespace
