// The fight machine's pairing, events and script functions on a Game with the fight HUD.
#include "CombatFixture.h"
#include "game/LifeFixture.h"
#include "support/game/GameDoubles.h"

#include "engine/anim/AnimationKeys.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/Hud.h"
#include "game/data/ElementTable.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/PickupObjectManager.h"
#include "game/monsters/MonsterAnimationEvent.h"
#include "game/monsters/widgets/CombatMonsterWidget.h"
#include "support/AudioEventRecorder.h"
#include "support/TrackingRecorder.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

using gametest::CombatFixture;

// The tests' numbers are worked out from these 35 points: a hit of 12 leaves 23, and two blows of
// 25 are more than the enemy has, while one leaves 10.
constexpr float kEnemyHitpoints = 35.0f;

// Most tests pair two monsters with makeFight, run a line of script on the machine, and read back
// the script's log, the HUD calls, the recorded events or the monsters themselves. The tests on
// the shipped script build the machine by hand instead, because they need its start in their own
// control.
class SkirmishMachineTest : public CombatFixture {
protected:
    // The base comes first, since the monsters and combat_ depend on what it builds. The copy is
    // also put into the battle's first slot, so the battle and the machine speak of the same
    // monster.
    void SetUp() override {
        CombatFixture::SetUp();
        enemy_ = makeMonster("enemy", kEnemyHitpoints);
        copy_ = makeMonster("copy", kMaxHitpoints);
        combat_->GetSlots()[0].combatCopy = copy_;
    }
    // The monsters are let go while the base's objects still exist, the reverse of SetUp.
    void TearDown() override {
        enemy_.reset();
        copy_.reset();
        CombatFixture::TearDown();
    }
    // The player's tap on the action of the fight at HUD position 1, as the HUD posts it.
    void tapAction() {
        // Post only queues the command. Dispatching straight after it delivers the tap before this
        // returns, so the caller needs no frame in between.
        engine::swf::FlashScriptCommandEvent("CriticalHit", "tap", 1).Post();
        game_->getEventManager().dispatchQueuedEvents();
    }
    // The table is one shared instance, not the test's own, so a value has to be set before the
    // script call that reads it.
    static void setFloat(ConstantId id, float value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetFloat(value);
    }

    MonsterInstancePtr enemy_;
    MonsterInstancePtr copy_;
};

TEST_F(SkirmishMachineTest, EachPreparedMachineTakesTheNextNumberForItsLog) {
    // The first number is not fixed, because machines made earlier in the same process may have
    // used some up. The test therefore compares neighbours: after "dsm#7:" must come "dsm#8:".
    const auto first = makeFight(1, enemy_, copy_);
    const auto second = makeFight(2, enemy_, copy_);
    std::smatch number;
    // The match keeps iterators into the string it searched, so the prefix is held in a variable
    // that outlives the reading of number[1].
    const std::string firstPrefix = first->GetScript().logPrefix;
    ASSERT_TRUE(std::regex_match(firstPrefix, number, std::regex("dsm#([0-9]+):\t")));
    EXPECT_EQ(second->GetScript().logPrefix, "dsm#" + std::to_string(std::stoi(number[1]) + 1) + ":\t");
}

TEST_F(SkirmishMachineTest, ACriticalHitCommandActivatesOnlyTheFightAtItsPosition) {
    // The fight at position 2 is made first, so being activated cannot be a matter of being the
    // first or having the position of the order of creation. The other fight still hears the
    // command, but as a plain flash event with its name and argument.
    const auto atTwo = makeFight(2, enemy_, copy_);
    const auto atOne = makeFight(1, enemy_, copy_);
    engine::swf::FlashScriptCommandEvent("CriticalHit", "tap", 2).Post();
    EXPECT_EQ(log(*atTwo), ""); // posted: it arrives with the next frame's dispatch
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ(log(*atTwo), "CriticalHit|Activated|;");
    EXPECT_EQ(log(*atOne), "flash|CriticalHit|tap;");
}

TEST_F(SkirmishMachineTest, DamageIsCutToWholePointsAndACriticalHitOnTheEnemyIsReported) {
    const auto fight = makeFight(2, enemy_, copy_);
    // 12.9 is cut to 12, so 35 - 12 leaves 23; rounding to the nearest point would leave 22. The
    // HUD is sent the same whole number.
    run(*fight, "API_ApplyDamage(\"enemy\", true, 12.9)");
    EXPECT_EQ(enemy_->GetHitpoints().Get(), 23.0f);
    EXPECT_EQ(recorder_->kinds(), (std::vector<int32_t>{37, 53}));
    EXPECT_EQ(combat_->GetCriticalHits(), 1);
    EXPECT_EQ(combat_->GetEndedAttacks(), 1); // the copy attacked
    EXPECT_TRUE(called("combatMenu.updateOpponentHealth(2, 23)"));

    // A hit of 0 on the copy still counts as critical and still refreshes its health on the HUD,
    // at the full 100, but the recorder keeps the two events it had.
    run(*fight, "API_ApplyDamage(\"copy\", true, 0)");
    EXPECT_EQ(recorder_->kinds().size(), 2u); // the player's side only counts the hit
    EXPECT_EQ(combat_->GetCriticalHits(), 2);
    EXPECT_TRUE(called("combatMenu.updateMonsterHealth(2, 100)"));
}

TEST_F(SkirmishMachineTest, FloatingDamageShowsTheNegativeWholeAmountAboveTheMonster) {
    // The height constant becomes the Y of the text and the monster gives the X, so a monster at 8
    // has its text at (8, 3.5, 0). The cut goes toward zero: 12.9 shows as -12, not -13. The
    // script's flag chooses between the plain and the critical kind.
    setFloat(ConstantId::FloatingCostHeight, 3.5f);
    const MonsterInstancePtr far = makeMonster("far", kEnemyHitpoints, 8.0f);
    const auto fight = makeFight(1, far, copy_);
    run(*fight, "API_ShowFloatingDamage(\"far\", false, 12.9) API_ShowFloatingDamage(\"copy\", true, 4)");
    const auto& entries = game_->GetHud()->GetFloatingTexts().GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, FloatingTextKind::Damage);
    EXPECT_EQ(entries[0].value, -12);
    EXPECT_EQ(entries[0].position, lumora::core::vector3df(8.0f, 3.5f, 0.0f));
    EXPECT_EQ(entries[1].kind, FloatingTextKind::CriticalDamage);
}

TEST_F(SkirmishMachineTest, MovesGoForwardTowardTheirOpponentAndBackAway) {
    setFloat(ConstantId::LongMoveDistance, 4.0f);
    setFloat(ConstantId::ShortMoveDistance, 1.5f);
    struct Case {
        const char* call;
        float x;
    };
    // Forward and back have opposite signs, and so do the sides 1 and 0: side 1 goes forward to
    // positive X, side 0 to negative X. The distance word is matched with its case: "short" gives
    // 1.5, while "Short" falls to the long distance of 4.
    const Case cases[] = {
        {"API_MoveForward(1, \"copy\", \"short\")", 1.5f},
        {"API_MoveForward(0, \"enemy\", \"long\")", -4.0f},
        {"API_MoveBack(1, \"copy\", \"Short\")", -4.0f},
        {"API_MoveBack(0, \"enemy\", \"short\")", 1.5f},
    };
    // Each case gets a fresh pair, since a monster left where the last move ended would carry that
    // distance into the next sum.
    for (const Case& c : cases) {
        const MonsterInstancePtr enemy = makeMonster("enemy", kEnemyHitpoints);
        const MonsterInstancePtr copy = makeMonster("copy", kMaxHitpoints);
        for (const MonsterInstancePtr& monster : {enemy, copy})
            monster->SetAnimationPlayer(gametest::clipPlayer({{ANIM_JUMP, 100}}));
        // The jump clip is in place before the fight is made. It lasts 100, and the step of 150
        // below carries it past its end, so the move has arrived when the positions are read.
        const auto fight = makeFight(1, enemy, copy);
        run(*fight, c.call);
        for (const MonsterInstancePtr& monster : {enemy, copy})
            animate(monster, 150.0f, true);
        // The monster that stays adds 0, so the sum is the distance of the one that moved,
        // whichever it was.
        const float moved =
            enemy->GetSceneNodeRef()->getPosition().X + copy->GetSceneNodeRef()->getPosition().X;
        EXPECT_EQ(moved, c.x) << c.call;
        EXPECT_EQ(log(*fight), "AnimationEvent|IsInPlace|" + std::to_string(ANIM_JUMP) + ";") << c.call;
    }
}

TEST_F(SkirmishMachineTest, TheElementMultiplierIsReadByWholeElementsAndAMissingPairIsZero) {
    // The arguments 2.7 and 1.2 are cut to 2 and 1, the row and column set here. The pair (3, 0)
    // has no entry and yields 0 rather than a neutral 1, so a script that multiplies by it gets
    // nothing.
    game_->GetElementTable()[2].multipliers[1] = 1.5f;
    const auto fight = makeFight(1, enemy_, copy_);
    run(*fight,
        "found = API_GetElementBonusMultiplier(2.7, 1.2) missing = API_GetElementBonusMultiplier(3, 0)");
    EXPECT_EQ(fight->GetScript().ReadGlobal("found").AsNumber(), 1.5f);
    EXPECT_EQ(fight->GetScript().ReadGlobal("missing").AsNumber(), 0.0f);
}

TEST_F(SkirmishMachineTest, ARewardOfTheWholeAmountIsSpawnedAtTheNamedMonsterOrElseTheCopy) {
    gametest::CallLog modeLog;
    game_->SetGameMode(new gametest::RecordingGameMode(*game_, modeLog));
    const auto fight = makeFight(1, enemy_, copy_);
    // "nobody" names neither monster, so its reward goes to the copy, with 10.8 cut to 10. The 3
    // goes to the enemy as named, and 0.5 is cut to 0 and spawns no pickup, which leaves two
    // records out of three calls.
    run(*fight,
        "API_SpawnSoftCurrency(\"nobody\", 10.8) API_SpawnXP(\"enemy\", 3) API_SpawnXP(\"enemy\", 0.5)");
    std::vector<std::pair<MonsterInstance*, uint32_t>> spawned;
    for (const auto& record : game_->GetGameMode()->GetPickups().GetQueue())
        spawned.emplace_back(static_cast<MonsterInstance*>(record.target.get()), record.reward->GetAmount());
    const std::vector<std::pair<MonsterInstance*, uint32_t>> expected = {{copy_.get(), 10u},
                                                                         {enemy_.get(), 3u}};
    EXPECT_EQ(spawned, expected);
    // The mode was handed modeLog, a local of this test, so it is taken off the game before that
    // log goes out of scope.
    game_->SetGameMode(nullptr);
}

TEST_F(SkirmishMachineTest, EveryReviveCheckCountsAnOfferWhateverTheBalance) {
    const auto fight = makeFight(1, enemy_, copy_);
    const int32_t cost = copy_->GetRevivePrice();
    // A balance equal to the price is enough and one coin less is not. The offers are counted on
    // the asking, not on the answer: one yes and two noes make 3, so a script that asks twice
    // counts twice.
    hardCurrency().SetBalance(cost);
    run(*fight, "a = API_EnoughHardCurrencyToRevive()");
    hardCurrency().SetBalance(cost - 1);
    run(*fight, "b = API_EnoughHardCurrencyToRevive() c = API_EnoughHardCurrencyToRevive()");
    EXPECT_TRUE(fight->GetScript().ReadGlobal("a").AsBool());
    EXPECT_FALSE(fight->GetScript().ReadGlobal("b").AsBool());
    EXPECT_EQ(fight->GetReviveOffers(), 3);
}

TEST_F(SkirmishMachineTest, ARevivePaysFirstAndABalanceOneCoinShortChangesNothing) {
    constexpr int32_t kPaidShortcutEvent = 24850;
    constexpr int32_t kMissionNumber = 31;
    // The selected mission's number is one of the values the tracked purchase must carry, so the
    // mission is added and selected before the revive.
    auto mission = boost::make_shared<MissionRecord>();
    mission->nodeId = "node1";
    mission->numericId = kMissionNumber;
    game_->campaign.AddMission(mission);
    game_->campaign.SelectMission("node1");
    constexpr int32_t kTemplateNumber = 4107;
    template_->SetTrackingId(kTemplateNumber);
    testsupport::TrackingRecorder tracked;
    const auto fight = makeFight(1, enemy_, copy_);
    const int32_t cost = copy_->GetRevivePrice();
    // With a price of at least 1, the balance of cost - 1 below is never negative and is truly one
    // coin short.
    ASSERT_GE(cost, 1);
    fight->KnockOutPlayer();
    ASSERT_TRUE(copy_->IsDying());
    // The refused attempt is checked from all sides: no purchase tracked, the copy still dying at
    // 0, the coins untouched and no event recorded. A revive that healed before it paid would fail
    // here.
    hardCurrency().SetBalance(cost - 1);
    run(*fight, "API_ReviveMonster(\"copy\")");
    EXPECT_TRUE(tracked.Of(kPaidShortcutEvent).empty()) << "nothing bought";
    EXPECT_TRUE(copy_->IsDying());
    EXPECT_EQ(copy_->GetHitpoints().Get(), 0.0f);
    EXPECT_EQ(hardCurrency().GetBalance(), cost - 1);
    EXPECT_TRUE(recorder_->kinds().empty());

    hardCurrency().SetBalance(cost);
    run(*fight, "API_ReviveMonster(\"copy\")");
    EXPECT_FALSE(copy_->IsDying());
    EXPECT_EQ(copy_->GetHitpoints().Get(), kMaxHitpoints);
    EXPECT_EQ(hardCurrency().GetBalance(), 0);
    const std::vector<int32_t> kinds = recorder_->kinds();
    ASSERT_GE(kinds.size(), 2u); // the spend's own events come first
    // Just the last two events are compared, because how many the spending adds before them does
    // not matter here. The size check above keeps end() - 2 inside the list.
    EXPECT_EQ(std::vector<int32_t>(kinds.end() - 2, kinds.end()), (std::vector<int32_t>{9, 53}));
    const std::vector<std::vector<int32_t>> revives = tracked.Of(kPaidShortcutEvent);
    ASSERT_EQ(revives.size(), 1u);
    EXPECT_EQ(revives[0].at(1), kTemplateNumber);
    // The mission and the price are read from the end of the record, so the values between them
    // and the template number can change without touching this test.
    EXPECT_EQ(std::vector<int32_t>(revives[0].end() - 2, revives[0].end()),
              (std::vector<int32_t>{kMissionNumber, cost}));
}

TEST_F(SkirmishMachineTest, KnockingOutTheEnemyTakesAllItsHitpointsWithoutAnEvent) {
    const auto fight = makeFight(1, enemy_, copy_);
    // The HUD calls are counted after the pairing, which may make calls of its own. The knock-out
    // must add none, unlike damage dealt through API_ApplyDamage, which refreshes the health
    // display.
    const size_t hudCalls = calls().size();
    fight->KnockOutEnemy();
    EXPECT_EQ(enemy_->GetHitpoints().Get(), 0.0f);
    EXPECT_TRUE(enemy_->IsDying());
    EXPECT_EQ(log(*fight), "");
    EXPECT_EQ(calls().size(), hudCalls);
}

TEST_F(SkirmishMachineTest, APairingGivesBothWidgetsAndTheEndedFlagLastsUntilTheNext) {
    const auto fight = makeFight(1, enemy_, copy_);
    auto* enemyTag = dynamic_cast<CombatMonsterWidget*>(enemy_->GetWidget().get());
    auto* copyTag = dynamic_cast<CombatMonsterWidget*>(copy_->GetWidget().get());
    ASSERT_TRUE(enemyTag && copyTag);
    EXPECT_STREQ(enemyTag->GetBarName(), "red_health");
    EXPECT_STREQ(copyTag->GetBarName(), "blue_health");
    EXPECT_TRUE(copy_->IsInteractive());
    EXPECT_FALSE(enemy_->IsInteractive());

    run(*fight, "API_EndSkirmish()");
    EXPECT_TRUE(fight->HasEnded());
    // A new pairing clears the ended flag even with the same two monsters, and it gives the copy a
    // new widget, so a pointer to the earlier one must not be used after this call.
    fight->SetMonsters(enemy_, copy_);
    EXPECT_FALSE(fight->HasEnded());
    EXPECT_NE(copy_->GetWidget().get(), copyTag);
}

TEST_F(SkirmishMachineTest, ATapOnTheCopyActivatesTheCriticalHit) {
    const auto fight = makeFight(1, enemy_, copy_);
    // Notify calls the listeners directly, so no dispatch is needed. The script sees the same
    // activation as from the HUD's command.
    copy_->GetTouchListeners().Notify(MonsterTouchedEvent{copy_.get()});
    EXPECT_EQ(log(*fight), "CriticalHit|Activated|;");
}

// A battle given up is over for its fights: an order from the HUD's action or a tap on the copy, a
// clip's end and a move's arrival reach no fight script behind the defeat screen.
TEST_F(SkirmishMachineTest, AfterTheBattleIsGivenUpNoOrderNorClipReachesTheFight) {
    const auto fight = makeFight(1, enemy_, copy_);
    combat_->SurrenderFight();
    tapAction();
    copy_->GetTouchListeners().Notify(MonsterTouchedEvent{copy_.get()});
    // The clip and the move are reported by direct calls, so nothing but the machine itself can
    // hold them back from the script. The true returned here shows that the silence concerns the
    // script and not the handling of the clip.
    EXPECT_TRUE(fight->OnClipFinished(ANIM_ATTACK, false)) << "the clip still gives its lock back";
    fight->OnMoveInPlace(ANIM_JUMP);
    EXPECT_EQ(log(*fight), "");
}

// The copy of an earlier pairing keeps no listener of the machine, so a tap after the machine's
// release reaches nothing.
TEST_F(SkirmishMachineTest, AfterARePairingTheOldCopyNoLongerReachesTheMachine) {
    auto fight = makeFight(1, enemy_, copy_);
    const MonsterInstancePtr next = makeMonster("next", kMaxHitpoints);
    fight->SetMonsters(enemy_, next);
    EXPECT_EQ(copy_->GetTouchListeners().Size(), 0u);
    EXPECT_EQ(next->GetTouchListeners().Size(), 1u);
    // This drops the last pointer to the machine, and its destruction has to take its listener off
    // the current copy. The tap that follows has no expectation of its own: a listener left on the
    // old copy would call into a destroyed machine.
    fight.reset();
    EXPECT_EQ(next->GetTouchListeners().Size(), 0u);
    copy_->GetTouchListeners().Notify(MonsterTouchedEvent{copy_.get()});
}

TEST_F(SkirmishMachineTest, AnimationKeysOfTheTwoMonstersOnlyReachTheScript) {
    const auto fight = makeFight(1, enemy_, copy_);
    const MonsterInstancePtr other = makeMonster("other", kMaxHitpoints);
    // The same key is sent for a monster of the fight and for one outside it. The single entry in
    // the log belongs to the enemy.
    for (MonsterInstance* monster : {enemy_.get(), other.get()}) {
        MonsterAnimationEvent event(monster, ANIM_ATTACK, "hit");
        EventDispatcher::GetInstance().Dispatch(&event);
    }
    EXPECT_EQ(log(*fight), "AnimationEvent|hit|" + std::to_string(ANIM_ATTACK) + ";");
}

// A clip played by its place in the set returns to the loop when it ends, even where that place is
// the number of the knock-out key; the set's own knock-out clip, played by its place, holds.
TEST_F(SkirmishMachineTest, AClipPlayedByItsPlaceHoldsOnlyWhenItIsTheKnockOutClip) {
    // Places 0 to 6: the knock-out clip last, the dance at the place numbered like the knock-out key.
    copy_->SetAnimationPlayer(gametest::clipPlayer({{ANIM_IDLE, 100},
                                                    {ANIM_HURT, 100},
                                                    {ANIM_ATTACK, 100},
                                                    {ANIM_CRITICAL_ATTACK, 100},
                                                    {ANIM_EAT, 100},
                                                    {ANIM_DANCE, 100},
                                                    {ANIM_KO, 100}}));
    const AnimationControllerPtr& clips = copy_->GetAnimationPlayer()->GetController();
    clips->SetLoop(ANIM_IDLE, false, true);
    // The whole case depends on this clash of numbers: the dance is at place 5, counted from 0,
    // and ANIM_KO must have that value too. If the keys are renumbered, the list above has to be
    // reordered to keep it.
    ASSERT_EQ(ANIM_KO, copy_->GetAnimationPlayer()->PickChoice(ANIM_DANCE)->index);
    const int32_t knockOut = copy_->GetAnimationPlayer()->PickChoice(ANIM_KO)->index;
    const auto fight = makeFight(1, enemy_, copy_);
    run(*fight, "API_PlayMonsterAnimationByIndex(\"copy\", " + std::to_string(int32_t(ANIM_KO)) + ", \"\")");
    animate(copy_, 150.0f);
    EXPECT_EQ(log(*fight), "AnimationEvent|Finished|" + std::to_string(int32_t(ANIM_KO)) + ";");
    EXPECT_FALSE(clips->IsLocked()) << "the dance went back to the loop";
    EXPECT_EQ(ANIM_IDLE, clips->GetCurrentKey());
    // The knock-out clip is at place 6. After the same 150 of time it keeps its lock, where the
    // dance above had given its lock back.
    run(*fight, "API_PlayMonsterAnimationByIndex(\"copy\", " + std::to_string(knockOut) + ", \"\")");
    animate(copy_, 150.0f);
    EXPECT_TRUE(clips->IsLocked()) << "the knock-out holds";
    EXPECT_EQ(knockOut, clips->getCurrentLibrary());
}

TEST_F(SkirmishMachineTest, SideFunctionsBeforeAPairingOrOutsideTheSidesDoNothing) {
    // makeFight is avoided here because it pairs the monsters. The machine has a script but no
    // sides, and 4 and 2 lie outside the sides 0 and 1 in any case, so the counters stay at 0 and
    // the monster is nil.
    auto fight = std::make_shared<SkirmishStateMachine>(combat_.get());
    fight->Init("fight.lua");
    run(*fight,
        "API_ApplyDamage(\"enemy\", true, 5) API_EndTurnForMonster(4) API_ShowMonsterKoFx(\"x\", false)"
        " m = API_GetMonster(2)");
    EXPECT_EQ(combat_->GetCriticalHits(), 0);
    EXPECT_EQ(combat_->GetEndedTurns(), 0);
    EXPECT_EQ(fight->GetScript().ReadGlobal("m").kind, ScriptValueKind::Nil);
}

// The bundle's fight script: the copy attacks when the player taps its action, the enemy after a
// short wait; each blow (two and a half times the middle of the damage, in whole points) lands as its
// clip ends, and the fight ends with the side that cannot go on knocked out, to the knock-out's sound,
// and, without a medic to watch, taken off after a while.
TEST_F(SkirmishMachineTest, TheShippedFightScriptTradesBlowsUntilTheEnemyIsKnockedOut) {
    useShippedScript("fight.lua");
    const testsupport::AudioEventRecorder heard;
    for (const MonsterInstancePtr& monster : {enemy_, copy_}) {
        monster->SetAnimationPlayer(gametest::clipPlayer({{ANIM_ATTACK, 100}}));
        monster->GetResistance().base = 1.0f;
    }
    // Equal minimum and maximum leave no spread: the copy strikes for 10 * 2.5 = 25 and the enemy
    // for 1 * 2.5 = 2.5, cut to 2.
    copy_->GetDamageMinimum().base = 10.0f;
    copy_->GetDamageMaximum().base = 10.0f;
    enemy_->GetDamageMinimum().base = 1.0f;
    enemy_->GetDamageMaximum().base = 1.0f;
    auto fight = std::make_shared<SkirmishStateMachine>(combat_.get());
    fight->Init("scripts/fight.lua");
    fight->Prepare(1);
    fight->SetMonsters(enemy_, copy_);
    fight->StartDuel();
    // Twenty steps of 0.1 pass without a tap, so the enemy's full hitpoints show that time alone
    // does not start the copy's attack.
    for (int32_t frame = 0; frame < 20; ++frame)
        fight->Update(0.1f);
    EXPECT_EQ(enemy_->GetHitpoints().Get(), kEnemyHitpoints) << "the copy waits for the player's tap";
    // The limit of 120 frames makes a script that gets stuck fail the test instead of running
    // forever. The tap is repeated every frame, so one falls while the action is open, and the
    // step of 150 ends any clip of 100 started in the update.
    for (int32_t frame = 0; frame < 120 && !fight->HasEnded(); ++frame) {
        tapAction();
        fight->Update(0.1f);
        for (const MonsterInstancePtr& monster : {enemy_, copy_})
            animate(monster, 150.0f);
    }
    EXPECT_TRUE(fight->HasEnded());
    EXPECT_TRUE(enemy_->IsDying());                               // 35 points: two blows of 25
    EXPECT_EQ(copy_->GetHitpoints().Get(), kMaxHitpoints - 2.0f); // one blow of 2.5 between two
    EXPECT_EQ(combat_->GetEndedTurns(), 2);                       // the copy's two turns
    EXPECT_EQ(combat_->GetCriticalButtonsShown(), 2);
    EXPECT_EQ(heard.Names(), std::vector<std::string>{"EVT_MONSTER_ANIM_DEAD"});
}

// In the tutorial's battle the fight starts when the tutorial resumes it; without clips each blow
// lands at once.
TEST_F(SkirmishMachineTest, TheShippedFightScriptStartsOnTheTutorialsResumeAndLandsBlowsWithoutClips) {
    useShippedScript("fight.lua");
    // The middle of 4 and 8 is 6, and 6 * 2.5 gives the 15 points expected below, leaving the
    // enemy 20 of its 35.
    copy_->GetDamageMinimum().base = 4.0f;
    copy_->GetDamageMaximum().base = 8.0f;
    copy_->GetResistance().base = 1.0f;
    enemy_->GetResistance().base = 1.0f;
    auto fight = std::make_shared<SkirmishStateMachine>(combat_.get());
    fight->Init("scripts/fight.lua");
    fight->Prepare(1);
    fight->SetMonsters(enemy_, copy_);
    const float hitpoints = enemy_->GetHitpoints().Get();
    tapAction();
    fight->Update(0.1f);
    EXPECT_EQ(enemy_->GetHitpoints().Get(), hitpoints) << "nothing before the start";
    // This takes the place of StartDuel. The same tap and update that changed nothing a moment ago
    // now land a blow within one frame, as there is no clip to wait for.
    fight->ResumeTutorial();
    tapAction();
    fight->Update(0.1f);
    EXPECT_EQ(enemy_->GetHitpoints().Get(), hitpoints - 15.0f) << "the middle of the copy's damage, by 2.5";
}

} // namespace
