// The battle machine's HUD positions, Flash commands, dialog input, counters, ending music and saved
// hitpoints.
#include "CombatFixture.h"
#include "game/GameMusicScope.h"

#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/memory/GameNew.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/monsters/PowerupDefinition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using gametest::CombatFixture;

// The machine runs a script that logs what reaches it, so log(*combat_) tells the events it passes
// on from those it keeps to itself.
class CombatMachineTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        files_.Put("combat.lua", gametest::kLoggingScript);
        combat_->Init("combat.lua");
    }
    // Post only queues the event. Dispatching here delivers it before the call returns, so a test
    // can check the machine's state and the script's log on its next line.
    void command(const char* name, const char* argument) {
        engine::swf::FlashScriptCommandEvent(name, argument, 0).Post();
        game_->getEventManager().dispatchQueuedEvents();
    }
};

TEST_F(CombatMachineTest, TheScriptsSaveIsOnDiskWhenItsCallReturns) {
    const std::string save =
        DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString());
    // The file has to be absent first, otherwise its presence after the call would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(save));
    // The fixture's game starts with saves held; a battle runs with them free.
    while (game_->GetSaveLock() != 0)
        game_->UnlockSave();
    run(*combat_, "API_SaveGame()");
    EXPECT_TRUE(std::filesystem::exists(save));
    // With nothing left pending, the write happened inside the script's call and was not left for
    // a later frame.
    EXPECT_EQ(0, game_->GetPendingSaves());
}

TEST_F(CombatMachineTest, FewerFightsThanPositionsAreCentred) {
    // Row n - 1 holds the positions for n fights, in slot order: a lone fight sits at position 1,
    // two at 1 and 2, three at 0, 1 and 2.
    const std::vector<std::vector<int32_t>> positions = {{1}, {1, 2}, {0, 1, 2}};
    for (size_t count = 1; count <= positions.size(); ++count) {
        combat_->SetFightCount(int32_t(count));
        std::vector<int32_t> used;
        for (int32_t slot = 0; slot < int32_t(count); ++slot)
            used.push_back(combat_->HudIndexOfSlot(slot));
        EXPECT_EQ(used, positions[count - 1]) << count;
    }
    // A fourth fight goes past the table above, and its slot 3 falls on position 1 instead of an
    // index of its own.
    combat_->SetFightCount(4);
    EXPECT_EQ(combat_->HudIndexOfSlot(3), 1);
}

TEST_F(CombatMachineTest, ASpellCommandUsesItsPowerupAndReachesNoScript) {
    // Each powerup is made available and given a definition, so whether a cast counts depends on
    // the name in the command until one is switched off below.
    for (int32_t index = 0; index < CombatStateMachine::kPowerupCount; ++index) {
        combat_->SetPowerupAvailable(index, true);
        combat_->SetPowerup(index, new PowerupDefinition("powerup" + std::to_string(index)));
    }
    command("CastSpell", "shield");
    EXPECT_EQ(combat_->GetPowerupsUsed(), 0);
    command("CastSpell", "critical");
    EXPECT_EQ(combat_->GetPowerupsUsed(), 1);
    // Switching off index 2 alone stops "critical", which ties that name to this powerup. The
    // count stays at 1 because a refused cast is not counted.
    combat_->SetPowerupAvailable(2, false);
    command("CastSpell", "critical");
    EXPECT_EQ(combat_->GetPowerupsUsed(), 1);
    // Three casts were dispatched, one of them successful, and the log is still empty: the machine
    // handles this command itself whether or not it leads to anything.
    EXPECT_EQ(log(*combat_), "");
}

TEST_F(CombatMachineTest, TheStoreCommandSetsTheFlagAndStillReachesTheScript) {
    command("HardCurrencyStore", "opened");
    EXPECT_TRUE(combat_->IsHardCurrencyStoreOpen());
    command("HardCurrencyStore", "closed");
    EXPECT_FALSE(combat_->IsHardCurrencyStoreOpen());
    command("Mission", "go");
    // The log keeps the order of posting. The two store commands appear beside the mission one, so
    // setting the flag does not use the command up.
    EXPECT_EQ(log(*combat_),
              "flash|HardCurrencyStore|opened;flash|HardCurrencyStore|closed;flash|Mission|go;");
}

TEST_F(CombatMachineTest, UnderTheDialogEveryTouchIsEatenAndOnlyItsEndReachesTheScript) {
    InputReceiver& dialog = combat_->GetDialogInput();
    twf::CoreEvent moved{};
    moved.type = twf::IET_TOUCHPAD_MOVED;
    EXPECT_EQ(dialog.OnInput(&moved), 1);
    // The log is read between the two touches so that the entry found at the end can come from
    // nothing but the ended touch.
    EXPECT_EQ(log(*combat_), "");
    twf::CoreEvent ended{};
    ended.type = twf::IET_TOUCHPAD_ENDED;
    EXPECT_EQ(dialog.OnInput(&ended), 1);
    EXPECT_EQ(log(*combat_), "CombatEvent|FullScreenInput|;");
}

TEST_F(CombatMachineTest, ASlotIsFoundByItsCopyBeforeItsEnemy) {
    combat_->SetFightCount(2);
    const MonsterInstancePtr a = makeMonster("a", 10.0f);
    const MonsterInstancePtr b = makeMonster("b", 10.0f);
    // Monster a is the enemy of slot 0 and the copy of slot 1. A search going slot by slot would
    // answer 0, so the expected 1 shows that the copies of both slots are looked at before any
    // enemy. Monster b has no copy entry and is found as an enemy.
    combat_->GetEnemies()[0] = a;
    combat_->GetSlots()[1].combatCopy = a;
    combat_->GetEnemies()[1] = b;
    EXPECT_EQ(combat_->FindSlotOfMonster(a), 1);
    EXPECT_EQ(combat_->FindSlotOfMonster(b), 1);
    EXPECT_EQ(combat_->FindSlotOfMonster(makeMonster("c", 1.0f)), -1);
}

TEST_F(CombatMachineTest, PowerupsStayUsableWhileBothSidesHaveFightersLeft) {
    combat_->SetFightCount(2);
    // The first argument is the side, the second whether its fighter went down or got up. With two
    // fights, one knock-out leaves a fighter standing, the second leaves none, and the recovery
    // after it brings the count back to one, which makes the powerups usable again.
    combat_->OnKnockOutChanged(true, true);
    EXPECT_TRUE(combat_->IsPowerupAvailable(0));
    combat_->OnKnockOutChanged(true, true);
    EXPECT_FALSE(combat_->IsPowerupAvailable(1));
    combat_->OnKnockOutChanged(true, false);
    EXPECT_TRUE(combat_->IsPowerupAvailable(2));
}

// The side's last fighter removed as dead ends the fight's music for good: the ending plays over
// nothing, and nothing comes back after it.
TEST_F(CombatMachineTest, TheLastDefeatOfEitherSideStopsTheMusicAndCrossFadesToTheEnding) {
    const gametest::GameMusicScope tracks(game_->GetSoundManager(), {"EVT_BATTLE", "EVT_COMBAT_ENDING"});
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    // Each round gets a new machine, so its defeats count from zero, while the music player is
    // shared and has to start the track again after the round before stopped it.
    for (const bool playerSide : {true, false}) {
        combat_ = std::make_unique<CombatStateMachine>(game_->campaign);
        combat_->SetFightCount(2);
        music.Play("EVT_BATTLE");
        // Two fighters are lost here, but one on each side. The music must play on, so the defeats
        // have to be counted per side and not as a sum.
        for (const bool side : {playerSide, !playerSide}) {
            combat_->OnKnockOutChanged(side, true);
            combat_->OnMonsterRemoved(side);
        }
        EXPECT_EQ(music.GetState(), MusicPlayer::kPlaying) << playerSide << ": one of two on each side";
        EXPECT_FALSE(music.IsInterludeActive()) << playerSide;
        combat_->OnKnockOutChanged(playerSide, true);
        combat_->OnMonsterRemoved(playerSide);
        EXPECT_EQ(music.GetState(), MusicPlayer::kStopped) << playerSide;
        EXPECT_TRUE(music.IsInterludeActive()) << playerSide;
        music.Update(1.5f); // the ending's second is over
        EXPECT_EQ(music.GetState(), MusicPlayer::kStopped) << playerSide << ": the track stays off";
        EXPECT_FALSE(music.IsInterludeActive()) << playerSide;
    }
}

// The hitpoints go through the list's 32-bit slots bit for bit; a fight already over is skipped
// alike by the save and the restore.
TEST_F(CombatMachineTest, SavedHitpointsComeBackBitForBit) {
    const MonsterInstancePtr enemy = makeMonster("enemy", 23.5f);
    const MonsterInstancePtr copy = makeMonster("copy", 61.25f);
    // The null entry is a fight already over. It adds nothing to the saved list, so the running
    // fight's enemy and copy take places 0 and 1.
    combat_->GetFights() = {nullptr, makeFight(1, enemy, copy)};
    combat_->Save();
    EXPECT_EQ(CombatStateMachine::SavedHitpoints(), (std::vector<float>{23.5f, 61.25f}));
    // The damage exceeds the enemy's 23.5 points, so the restore has to undo its dying as well as
    // its number. The copy is merely lowered to 3.
    enemy->TakeDamage(100.0f);
    copy->GetHitpoints().base = 3.0f;
    combat_->Restore();
    const float restored = enemy->GetHitpoints().Get();
    // Comparing the bytes is stricter than comparing the floats, where 0.0 and -0.0 count as
    // equal.
    EXPECT_EQ(std::memcmp(&restored, &CombatStateMachine::SavedHitpoints()[0], sizeof(float)), 0);
    EXPECT_FALSE(enemy->IsDying());
    EXPECT_EQ(copy->GetHitpoints().Get(), 61.25f);
}

// The bundle's combat script pauses the battle on the pause and resumes it on the pause screen's
// way back; a way back before any pause changes nothing.
TEST_F(CombatMachineTest, TheShippedCombatScriptPausesAndResumesTheBattle) {
    useShippedScript("combat.lua");
    // A machine of its own is used because combat_ already runs the logging script.
    CombatStateMachine combat(game_->campaign);
    combat.Init("scripts/combat.lua");
    // Both events wait in the queue and one dispatch delivers them in this order. The resume meets
    // a battle that is not paused, so the pause after it must still take hold.
    engine::swf::FlashScriptCommandEvent("CombatPauseDialog", "resume", 0).Post();
    engine::swf::FlashScriptCommandEvent("Pause", "", 0).Post();
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_TRUE(combat.IsPaused());
    // Another argument of the same command leaves the battle paused, so the machine cannot be
    // resumed by the command's name alone.
    command("CombatPauseDialog", "help");
    EXPECT_TRUE(combat.IsPaused());
    command("CombatPauseDialog", "resume");
    EXPECT_FALSE(combat.IsPaused());
}

// While no battle runs the HUD's rest times are refreshed at the constants' pace; a running or
// paused battle refreshes nothing.
TEST_F(CombatMachineTest, TheRestTimesAreRefreshedAtTheirPaceOnlyBetweenBattles) {
    ConstantsTable::GetInstance().GetMutable(ConstantId::RecoveryRefreshSeconds)->SetFloat(2.0f);
    combat_->ClearBattlefield();
    // The count covers the calls made since the test began, so the expected numbers below are
    // running totals. Matching the start of the call leaves its arguments out of it.
    const auto refreshes = [this] {
        const std::vector<std::string> made = calls();
        return std::count_if(made.begin(), made.end(), [](const std::string& call) {
            return call.rfind("bottomBar.updateMonstersTime(", 0) == 0;
        });
    };
    combat_->Update(1.5f);
    EXPECT_EQ(refreshes(), 0);
    // The time adds up over updates: 1.5 s is short of the 2 s pace, and 1.5 + 1.0 = 2.5 s passes
    // it once.
    combat_->Update(1.0f);
    EXPECT_EQ(refreshes(), 1);
    // Five seconds paused and five running would each be enough for a refresh, yet the total stays
    // at 1.
    combat_->SetPaused(true);
    combat_->Update(5.0f);
    combat_->SetPaused(false);
    combat_->SetCombatRunning(true);
    combat_->Update(5.0f);
    EXPECT_EQ(refreshes(), 1);
    combat_->SetCombatRunning(false);
    // This step exceeds the pace by itself, so the result does not depend on whether the earlier
    // half second was kept.
    combat_->Update(2.5f);
    EXPECT_EQ(refreshes(), 2);
}

} // namespace
