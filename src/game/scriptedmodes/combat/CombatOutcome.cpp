// The battle's fights: their start, the winners taking on the winners of the other side, the outcome
// with its screen and goals, and the field cleared at the end.
#include "game/scriptedmodes/combat/CombatStateMachine.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/settings/SettingsStore.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/PowerupManager.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/CombatMonsters.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "game/uilink/UiCommands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using Spot = CombatBattlefield::Spot;
using combat::ElementOf;
using combat::TakeOffField;
using combat::TemplateIdOf;

// The mission's number is appended, so mission 12 keeps its count under "bpt12".
constexpr char kBattlesPlayedKey[] = "bpt";
// The powerup of each machine of a slot, in the machines' order: heal, attack, shield.
constexpr ConstantId kSlotPowerups[CombatStateMachine::kPowerupCount] = {
    ConstantId::HealPowerupId, ConstantId::AttackPowerupId, ConstantId::ShieldPowerupId};

void SetCombatLoop(const boost::intrusive_ptr<MonsterInstance>& monster) {
    if (monster && monster->GetAnimationPlayer())
        monster->GetAnimationPlayer()->SetLoop(ANIM_IDLE_COMBAT, true, true);
}

// A new instance of the database's powerup of the id; empty when there is none.
boost::intrusive_ptr<PowerupDefinition> CreatePowerup(ConstantId id) {
    // Without a game, a powerup manager or a definition of that id the result is null, and callers
    // pass it on or test for it.
    GameServices* game = GameServices::Get();
    const std::shared_ptr<PowerupManager> powerups = game ? game->GetManagers().GetPowerupManager() : nullptr;
    if (!powerups) return nullptr;
    const auto found = powerups->definitions.find(ConstantsTable::GetInstance().Get(id).GetString());
    return found == powerups->definitions.end() ? nullptr : PowerupDefinition::CreateCopy(*found->second);
}

// The outcomes a battle's end is tracked with.
constexpr int32_t kBattleWon = 30712;
constexpr int32_t kBattleLost = 30713;
constexpr int32_t kBattleSurrendered = 30714;

// A whole count as the settings keep it; 0 for anything else.
int32_t CountOf(const std::string& text) {
    // The whole text has to be a number: "12" gives 12, while "12a" stops before its end and "-3"
    // is below zero, so both give 0.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && value >= 0 && value <= INT32_MAX ? int32_t(value) : 0;
}

} // namespace

void CombatStateMachine::CreatePowerups() {
    for (int32_t index = 0; index < kPowerupCount; ++index)
        powerups[size_t(index)] = CreatePowerup(kSlotPowerups[index]);
}

// Both pools are measured under one lock, so the two sizes belong to the same moment. Two fights
// need 2 fight machines and twice kPowerupCount powerup machines. The sizes are read directly
// because the pool size getters would take the same mutex again.
bool CombatStateMachine::AreStateMachinesReady() const {
    twf::ScopedLock lock(poolMutex);
    const size_t fights = size_t(std::max(fightCount, 0));
    return skirmishPool.size() >= fights && powerupPool.size() >= size_t(kPowerupCount) * fights;
}

// The slot's hudIndex and combatCopy must be set before this call, as they are copied into each
// machine. Every machine gets its own powerup instance, so slots do not share a cooldown.
void CombatStateMachine::BindSlotPowerups(FightSlot& slot) {
    for (int32_t index = 0; index < kPowerupCount; ++index) {
        const PowerupMachinePtr& machine = slot.powerupMachines[size_t(index)];
        if (!machine) continue;
        machine->SetHudIndex(slot.hudIndex);
        machine->SetMonster(slot.combatCopy);
        machine->SetPowerup(CreatePowerup(kSlotPowerups[index]));
    }
}

// Nothing changes while the worker has not yet filled the pools, so the caller has to try again
// later. Once past that test, the battle starts in this one call.
void CombatStateMachine::StartCombat() {
    if (!AreStateMachinesReady()) return;
    for (int32_t position = 0; position < kHudPositions; ++position) {
        HideMonsterSlot(position);
        HideOpponentSlot(position);
    }
    const MissionSelection::MissionPtr mission = missions.GetSelectedMission();
    fights.clear();
    // Each call appends exactly one entry, a machine or null, so fights[i] belongs to slots[i].
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i)
        StartFight(i);
    for (int32_t index = 0; index < kPowerupCount; ++index) {
        RefreshPowerupButton(index);
        powerupAvailable[size_t(index)] = true;
    }
    ShowCombatMenu();
    ShowPauseButton();
    RequirementEvent(kCombatRunningRequirement).Send();
    combatRunning = true;
    elapsed = 0.0f;
    criticalButtonsShown = 0;
    criticalHits = 0;
    battlesPlayed = 0;
    if (mission && mission->isEncounter)
        battlesPlayed =
            CountOf(SettingsStore::GetInstance().Get(kBattlesPlayedKey + std::to_string(mission->numericId)));
    TrackingEvents::TrackBattleStart(mission && mission->isEncounter, mission ? mission->numericId : 0,
                                     battlesPlayed, recoveriesBought);
    // Cleared after the tracking call, which reports the recoveries bought before this battle.
    recoveriesBought = 0;
    if (!mode) return;
    // A pause asked for during the preparation is posted here, after the fights are started and
    // combatRunning is set, and the request is then dropped so that it acts once.
    if (mode->IsPausePending()) engine::swf::FlashScriptCommandEvent("Pause", "", 0).Post();
    mode->ClearPendingPause();
}

// A slot without its copy or its enemy has no fight; its entry stays empty.
void CombatStateMachine::StartFight(int32_t i) {
    FightSlot& slot = slots[size_t(i)];
    const MonsterRef enemy = size_t(i) < enemies.size() ? enemies[size_t(i)] : MonsterRef();
    if (!slot.combatCopy || !enemy) {
        fights.push_back(nullptr);
        return;
    }
    // The machine is used without a null test; this rests on the readiness check in StartCombat,
    // which found at least one per fight.
    const FightPtr machine = TakeSkirmishMachine();
    machine->Prepare(HudIndexOfSlot(i));
    for (PowerupMachinePtr& powerup : slot.powerupMachines)
        powerup = TakePowerupMachine();
    slot.slotIndex = i;
    slot.hudIndex = HudIndexOfSlot(i);
    slot.powerupsActive = true;
    // Comes after hudIndex is set and the powerup machines are taken, since binding reads both.
    BindSlotPowerups(slot);
    enemy->SetInteractive(false);
    slot.combatCopy->SetInteractive(false);
    machine->SetMonsters(enemy, slot.combatCopy);
    TrackingEvents::TrackFightStart(combat::TemplateNumberOf(*slot.combatCopy),
                                    int32_t(slot.combatCopy->GetEvolutionLevel()), SelectedMissionNumber());
    // The pooled machine was already initialised with the ordinary fight script, so a tutorial
    // battle initialises it again with its own. An ordinary fight gets one update of zero seconds
    // before its duel starts.
    if (tutorialCombat) {
        machine->Init(ConstantsTable::GetInstance().Get(ConstantId::TutorialFightScriptFile).GetString());
    } else {
        machine->Update(0.0f);
        machine->StartDuel();
    }
    fights.push_back(machine);
    SetCombatLoop(enemy);
    SetCombatLoop(slot.combatCopy);
    RequirementEvent::Send(kFightStartedRequirement, TemplateIdOf(*slot.combatCopy));
}

// An empty entry counts as done, which covers slots that never had a fight. A surrender ends the
// battle whatever the entries hold.
bool CombatStateMachine::AreAllFightsDone() const {
    if (surrendered) return true;
    for (int32_t i = 0; i < fightCount && size_t(i) < fights.size(); ++i)
        if (fights[size_t(i)]) return false;
    return true;
}

// One standing copy is enough for a win, except after a surrender, which loses even with the whole
// team standing.
bool CombatStateMachine::DidPlayerWin() const {
    if (surrendered) return false;
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i)
        if (IsStanding(slots[size_t(i)].combatCopy)) return true;
    return false;
}

// The flag is raised before the command is posted, so whatever the resumed battle asks next
// already finds the fights done.
void CombatStateMachine::SurrenderFight() {
    surrendered = true;
    PostCommand(uicommand::ResumeCombat{});
}

// True means this machine has no further opponent, false that it got a new pair and waits in
// fightsToStart. Suppose fight 0 is won first: no enemy waits, so its copy becomes a free winner
// and the result is true. When fight 1 is then lost, its enemy meets that copy on fight 1's
// machine and the result is false. As each side looks for a waiting opponent before it queues,
// winners and enemies do not wait at the same time.
bool CombatStateMachine::OnFightEnded(int32_t fight, const FightPtr& machine) {
    if (IsStanding(machine->GetMonster(SkirmishStateMachine::kPlayerSide))) {
        if (!waitingEnemies.empty()) {
            PairWinnerWithWaitingEnemy(fight, machine);
            return false;
        }
        AddFreeWinner(machine);
        return true;
    }
    if (!freeWinners.empty()) {
        PairEnemyWithFreeWinner(fight, machine);
        return false;
    }
    AddWaitingEnemy(fight, machine);
    return true;
}

// The slot is copied with its current slotIndex, which later tells which HUD position the winner
// leaves.
void CombatStateMachine::AddFreeWinner(const FightPtr& machine) {
    const MonsterRef copy = machine->GetMonster(SkirmishStateMachine::kPlayerSide);
    for (const FightSlot& slot : slots)
        if (slot.combatCopy == copy) freeWinners.push_back(slot);
}

// The indices become -1 so that the beaten copy no longer claims a HUD position. The copy itself
// stays in its slot, where ClearBattlefield finds it to take it off the field.
void CombatStateMachine::RetireCopy(const MonsterRef& copy) {
    for (FightSlot& slot : slots) {
        if (slot.combatCopy != copy) continue;
        slot.slotIndex = -1;
        slot.hudIndex = -1;
    }
}

// The fight's index is kept with the enemy, because pairing it later has to hide its opponent slot
// at the old position.
void CombatStateMachine::AddWaitingEnemy(int32_t fight, const FightPtr& machine) {
    RetireCopy(machine->GetMonster(SkirmishStateMachine::kPlayerSide));
    waitingEnemies.push_back({machine->GetMonster(SkirmishStateMachine::kEnemySide), fight});
}

// Without a mode, spot or scene node the monster stays where it is. The position alone is changed,
// not the rotation.
void CombatStateMachine::PlaceAtSpot(const MonsterRef& monster, Spot spot, int32_t fight) {
    lumora::scene::ISceneNode* at = mode ? mode->GetSpot(spot, HudIndexOfSlot(fight)) : nullptr;
    if (!at || !monster || !monster->GetSceneNodeRef()) return;
    monster->GetSceneNodeRef()->setPosition(at->getAbsolutePosition());
}

// The winner keeps its place and machine and the enemy comes to it. The enemy that waited longest
// goes first, and it is copied out before the erase, which would leave a reference dangling.
void CombatStateMachine::PairWinnerWithWaitingEnemy(int32_t fight, const FightPtr& machine) {
    const WaitingEnemy waiting = waitingEnemies.front();
    waitingEnemies.erase(waitingEnemies.begin());
    HideOpponentSlot(HudIndexOfSlot(waiting.slotIndex));
    PlaceAtSpot(waiting.enemy, Spot::EnemyFight, fight);
    machine->SetMonsters(waiting.enemy, machine->GetMonster(SkirmishStateMachine::kPlayerSide));
    fightsToStart.push_back(machine);
}

// Here the enemy keeps its place and the free winner moves. The loser's copy is retired first, so
// that two slots do not claim the same HUD position.
void CombatStateMachine::PairEnemyWithFreeWinner(int32_t fight, const FightPtr& machine) {
    RetireCopy(machine->GetMonster(SkirmishStateMachine::kPlayerSide));
    const FightSlot winner = freeWinners.front();
    freeWinners.erase(freeWinners.begin());
    // winner is the copy queued earlier and still holds the position being left; the live slot is
    // rewritten further down.
    HideMonsterSlot(HudIndexOfSlot(winner.slotIndex));
    PlaceAtSpot(winner.combatCopy, Spot::PlayerFight, fight);
    // The slot is searched by its copy because slotIndex names the fight and need not match the
    // place in slots. A winner of fight 0 sent to fight 2 has its slotIndex changed from 0 to 2,
    // and its powerup machines get the new HUD index too.
    for (FightSlot& slot : slots) {
        if (slot.combatCopy != winner.combatCopy) continue;
        slot.slotIndex = fight;
        slot.hudIndex = HudIndexOfSlot(fight);
        for (const PowerupMachinePtr& powerup : slot.powerupMachines)
            if (powerup) powerup->SetHudIndex(slot.hudIndex);
        break;
    }
    machine->SetMonsters(machine->GetMonster(SkirmishStateMachine::kEnemySide), winner.combatCopy);
    fightsToStart.push_back(machine);
}

void CombatStateMachine::ShowVictoryDialog() {
    HideCombatMenu();
    const bool won = DidPlayerWin();
    const MissionSelection::MissionPtr mission = missions.GetSelectedMission();
    PostCommand(uicommand::ShowWinLoseScreen{won});
    std::vector<const MonsterInstance*> team;
    // Slots without a monster add a null, so the list has one entry per slot.
    for (const FightSlot& slot : slots)
        team.push_back(slot.monster.get());
    PostCommand(uicommand::LoadWinLoseMonsters{team});
    ShowVictoryRewards(mission ? mission->softCurrencyReward : 0, mission ? mission->xpReward : 0);
    if (won) {
        // The local pointer keeps the mission's record for the events below, whatever completing
        // it does to the selection.
        if (mission) {
            missions.CompleteSelectedMission();
            RequirementEvent(kMissionWonRequirement, mission->id, mission->nodeId).Send();
            RequirementEvent(kMissionEndedRequirement, mission->id, 1).Send();
            RequirementEvent::Send(kEncounterWonRequirement, mission->encounterId);
        }
        SendTeamVictoryGoals();
        CrossFadeMusic("EVT_VICTORY");
    } else {
        if (mission) RequirementEvent(kMissionEndedRequirement, mission->id, 0).Send();
        CrossFadeMusic("EVT_DEFEAT");
    }
    // Tracking reads powerupsUsed and reviveOffers, so it has to come before they are zeroed.
    TrackBattleEnd(won, mission.get());
    powerupsUsed = 0;
    reviveOffers = 0;
    if (mission && mission->isEncounter) CountBattle(kBattlesPlayedKey + std::to_string(mission->numericId));
}

// Each copy's win over its slot's enemy; a full team of one element once more.
void CombatStateMachine::SendTeamVictoryGoals() {
    // The first copy sets the shared element and a different one turns it to -1, which no later
    // copy can undo: elements 2, 3, 2 give 2, -1, -1. The extra goal also needs a copy in every
    // HUD position, so a smaller team of one element does not earn it.
    int32_t sharedElement = -1;
    int32_t copies = 0;
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i) {
        const MonsterRef& copy = slots[size_t(i)].combatCopy;
        if (!copy) continue;
        const MonsterRef enemy = size_t(i) < enemies.size() ? enemies[size_t(i)] : MonsterRef();
        RequirementEvent beat(kEnemyBeatenRequirement, TemplateIdOf(*copy), ElementOf(*copy));
        beat.param3 = enemy ? ElementOf(*enemy) : 0;
        beat.Send();
        if (copies++ == 0) sharedElement = ElementOf(*copy);
        if (ElementOf(*copy) != sharedElement) sharedElement = -1;
    }
    if (fightCount == kHudPositions && copies == kHudPositions && sharedElement >= 0)
        RequirementEvent::Send(kOneElementTeamWonRequirement, sharedElement);
}

void CombatStateMachine::TrackBattleEnd(bool won, const MissionRecord* mission) const {
    TrackingEvents::BattleEnd end;
    end.encounter = mission && mission->isEncounter;
    end.missionNumber = mission ? mission->numericId : 0;
    // A surrender cannot count as a win, since DidPlayerWin answers false for it, so it is told
    // apart from a defeat here. Rewards are reported as 0 unless the battle was won, and the
    // seconds lose their fraction: 75.9 becomes 75.
    end.outcome = won ? kBattleWon : surrendered ? kBattleSurrendered : kBattleLost;
    end.seconds = int32_t(elapsed);
    end.criticalButtonsShown = criticalButtonsShown;
    end.criticalHits = criticalHits;
    end.softReward = won && mission ? mission->softCurrencyReward : 0;
    end.xpReward = won && mission ? mission->xpReward : 0;
    end.reviveOffers = reviveOffers;
    end.powerupsUsed = powerupsUsed;
    TrackingEvents::TrackBattleEnd(end);
}

// StartCombat has loaded the earlier count, so a stored "4" becomes "5" here, after a win or a
// defeat alike.
void CombatStateMachine::CountBattle(const std::string& missionKey) {
    ++battlesPlayed;
    SettingsStore::GetInstance().Set(missionKey, std::to_string(battlesPlayed));
}

void CombatStateMachine::EndCombat() {
    combatRunning = false;
    // This must come before the reset, which empties the slots and with them the pointers to the
    // player's monsters.
    for (const FightSlot& slot : slots)
        if (slot.monster) slot.monster->SetInCombatTeam(false);
    ResetCombatState();
    HideCombatMenu();
    HidePauseButton();
    for (int32_t position = 0; position < kHudPositions; ++position)
        CollapseReviveAction(position);
    GameServices* game = GameServices::Get();
    if (auto* home = HomeIslandControlsOf(game ? game->GetGameMode() : nullptr))
        home->ChangeMode(kCampaignMapMode);
}

// Called by the reset and again by CombatMode's Exit; a second pass finds null enemies and emptied
// slots and takes nothing off twice. The fights are dropped before the monsters they refer to.
void CombatStateMachine::ClearBattlefield() {
    fights.clear();
    fightsToStart.clear();
    ReleaseTouchListeners();
    for (MonsterRef& enemy : enemies) {
        if (!enemy) continue;
        TakeOffField(*enemy);
        enemy = nullptr;
    }
    for (FightSlot& slot : slots) {
        // The copy is what leaves the field; the player's own monster is merely forgotten with the
        // slot.
        if (!slot.monster || !slot.combatCopy) continue;
        TakeOffField(*slot.combatCopy);
        slot = FightSlot();
    }
    std::fill(powerupAvailable.begin(), powerupAvailable.end(), true);
    ReleasePowerupFx();
    // The shared powerups are kept for the next battle, with their cooldown set back to zero.
    for (const PowerupRef& powerup : powerups)
        if (powerup) powerup->CooldownRemaining = 0.0f;
    playerDefeated = 0;
    enemyDefeated = 0;
    playerKnockedOut = 0;
    enemyKnockedOut = 0;
    recoveryRefreshTimer = ConstantsTable::GetInstance().Get(ConstantId::RecoveryRefreshSeconds).GetFloat();
    recoveriesBought = 0;
}

// Clears what ClearBattlefield leaves behind. The queues matter: they hold references to copies,
// enemies and powerup machines of the finished battle, and an entry left over would be paired in
// the next one.
void CombatStateMachine::ResetCombatState() {
    ClearBattlefield();
    surrendered = false;
    elapsed = 0.0f;
    criticalButtonsShown = 0;
    criticalHits = 0;
    freeWinners.clear();
    waitingEnemies.clear();
    SetFightCount(fightCount);
}
