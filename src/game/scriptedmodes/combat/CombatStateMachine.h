#pragma once

#include "core/events/ListenerSet.h"
#include "game/economy/MissionSelection.h"
#include "game/scriptedmodes/combat/CombatBattlefield.h"
#include "game/scripting/FullScreenScriptInput.h"
#include "game/scripting/ModeStateMachine.h"
#include "twf/event/CoreEvent.h"
#include "twf/thread/Mutex.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CombatWorkerThread;
class FxInstance;
class MonsterInstance;
class PowerupDefinition;
class PowerupStateMachine;
class SkirmishStateMachine;
struct MissionRecord;
struct MonsterTouchedEvent;

// The player's side of one fight slot.
struct FightSlot {
    boost::intrusive_ptr<MonsterInstance> monster;    // the player's own monster, never on the field
    boost::intrusive_ptr<MonsterInstance> combatCopy; // the copy that fights
    int32_t slotIndex = 0;
    int32_t hudIndex = 0;
    // One machine for each powerup of the battle, in the powerups' order.
    std::array<std::shared_ptr<PowerupStateMachine>, 3> powerupMachines;
    bool powerupsActive = false;
};

// An enemy that won its fight and waits for a copy that won elsewhere.
struct WaitingEnemy {
    boost::intrusive_ptr<MonsterInstance> enemy;
    int32_t slotIndex = 0;
};

// A whole battle: the combat script's functions, the fight slots and enemies, the fight machines, and
// the Flash commands, dialog touches and counters of the battle handed to the script.
class CombatStateMachine : public ModeStateMachine, public twf::EventReceiver {
public:
    using MonsterRef = boost::intrusive_ptr<MonsterInstance>;
    using FightPtr = std::shared_ptr<SkirmishStateMachine>;
    using PowerupRef = boost::intrusive_ptr<PowerupDefinition>;
    using PowerupMachinePtr = std::shared_ptr<PowerupStateMachine>;
    using FxRef = boost::intrusive_ptr<FxInstance>;
    static constexpr int32_t kPowerupCount = 3;
    static constexpr int32_t kHudPositions = 3;

    // The battle is the selected mission's.
    explicit CombatStateMachine(MissionSelection& missions);
    ~CombatStateMachine() override;

    MissionSelection::MissionPtr GetSelectedMission() const { return missions.GetSelectedMission(); }
    // The number of the selected mission in tracking records, 0 without one.
    int32_t SelectedMissionNumber() const;

    // The owning mode; the slots and enemies start empty.
    void Setup(CombatBattlefield* battlefield);
    // The selected mission's fights: its leading enemies, up to the most the battle holds; the worker
    // is asked for their machines.
    void RequestMachines();
    // The worker builds machines for the fights until the pools hold one fight and three powerup
    // machines for each; the worker starts with the first post.
    void PostFightCount(int32_t count);
    // Ends the worker and joins it (the script it is loading stops at once); a later post starts
    // another. The process's end calls it, since the Game and its island are not deleted then.
    void StopWorker();
    // No worker, or one with no post waiting and nothing being built.
    bool IsWorkerIdle() const;
    // On the worker: the pool is topped up to the count, each machine built and its script loaded
    // before it is pooled, so that no lock is held while a script loads.
    void FillSkirmishPool(int32_t count);
    void FillPowerupPool(int32_t count);
    // The oldest pooled machine; null when the pool is empty.
    FightPtr TakeSkirmishMachine();
    PowerupMachinePtr TakePowerupMachine();
    size_t GetSkirmishPoolSize() const;
    size_t GetPowerupPoolSize() const;
    // The pools hold a fight machine and three powerup machines for every fight.
    bool AreStateMachinesReady() const;

    // The battle's start: every slot's copy paired with its enemy in a pooled fight machine, with
    // three pooled powerup machines of its own. Short pools start nothing.
    void StartCombat();
    // True when no fight is left running, or after a surrender.
    bool AreAllFightsDone() const;
    // Not surrendered and some copy still standing.
    bool DidPlayerWin() const;
    void SurrenderFight();
    bool IsSurrendered() const { return surrendered; }
    // The win or lose screen, the outcome's goals and music; a victory completes the selected
    // mission, and an encounter counts the battles fought for it in the settings.
    void ShowVictoryDialog();
    // The team leaves, the field is cleared and the game returns to the campaign map.
    void EndCombat();
    // The enemies and copies off the field, the powerups ready again, the counters of a battle zeroed.
    void ClearBattlefield();
    // The field cleared and the fight lists emptied, the slots and enemies reset to the fight count.
    void ResetCombatState();
    // A fight's machine has ended: its winner takes on a winner of the other side waiting elsewhere,
    // or waits itself. True when the machine is done with.
    bool OnFightEnded(int32_t fight, const FightPtr& machine);
    const std::vector<FightSlot>& GetFreeWinners() const { return freeWinners; }
    const std::vector<WaitingEnemy>& GetWaitingEnemies() const { return waitingEnemies; }
    int32_t GetBattlesPlayed() const { return battlesPlayed; }

    bool IsCombatRunning() const { return combatRunning; }
    // The battle's start sets it, its end clears it.
    void SetCombatRunning(bool running) { combatRunning = running; }
    void SetTutorialCombat(bool tutorial) { tutorialCombat = tutorial; }
    int32_t GetFightCount() const { return fightCount; }
    void SetFightCount(int32_t count);
    // Fewer fights than positions are centred: one at 1, two at 1 and 2.
    int32_t HudIndexOfSlot(int32_t slot) const;
    // The slot whose copy is the monster, else the slot whose enemy it is, else -1.
    int32_t FindSlotOfMonster(const MonsterRef& monster) const;

    std::vector<FightPtr>& GetFights() { return fights; }
    std::vector<FightSlot>& GetSlots() { return slots; }
    std::vector<MonsterRef>& GetEnemies() { return enemies; }

    // The battle's powerup of the index: its cooldown and the shop item of its name.
    void SetPowerup(int32_t index, const PowerupRef& powerup);
    const PowerupRef& GetPowerup(int32_t index) const;
    // The square of the fighting copies' summed evolution levels, times the index's price factor.
    int32_t PowerupPrice(int32_t index) const;
    // The owned count of the powerup's shop item when there is one, else its price.
    void RefreshPowerupButton(int32_t index);
    // Friendstones or an owned item buy the powerup for every copy still standing; short of both the
    // store opens and nothing is used.
    void UsePowerup(int32_t index);
    // The cooldowns run down by the game's time; the buttons show how far.
    void UpdatePowerupCooldowns(float dt);
    bool IsPowerupAvailable(int32_t index) const;
    void SetPowerupAvailable(int32_t index, bool available);
    // The knocked-out count of a side; the powerups stay usable while both sides have fighters left.
    void OnKnockOutChanged(bool playerSide, bool added);
    // A knocked-out monster taken off the field as dead.
    void OnMonsterRemoved(bool playerSide);
    // The attack or the turn of a fighting copy is over (its powerups are told).
    void OnEndAttack(const MonsterRef& attacker);
    void OnEndTurn(const MonsterRef& monster);
    void ResumeTutorial();
    void KnockOutPlayerTeam();
    void KnockOutEnemyTeam();

    void CountCriticalHit() { ++criticalHits; }
    void CountCriticalButtonShown() { ++criticalButtonsShown; }
    int32_t GetCriticalHits() const { return criticalHits; }
    int32_t GetDefeated(bool playerSide) const { return playerSide ? playerDefeated : enemyDefeated; }
    int32_t GetCriticalButtonsShown() const { return criticalButtonsShown; }
    int32_t GetEndedAttacks() const { return endedAttacks; }
    int32_t GetEndedTurns() const { return endedTurns; }
    int32_t GetPowerupsUsed() const { return powerupsUsed; }
    void CountRecoveryBought() { ++recoveriesBought; }
    int32_t GetRecoveriesBought() const { return recoveriesBought; }
    float GetElapsed() const { return elapsed; }
    bool IsPaused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    bool IsHardCurrencyStoreOpen() const { return hardCurrencyStoreOpen; }

    // The message the next hard-currency store shows; one for the whole process.
    static std::string& StoreMessage();
    // What OnSave kept for OnRestore: the enemy's then the copy's hitpoints of every fight.
    static std::vector<float>& SavedHitpoints();

    bool onEvent(twf::CoreEvent& event) override;
    InputReceiver& GetDialogInput() { return dialogInput; }

    // The team set-up the combat script drives.
    void SpawnEnemies();
    // The player's monster into the selected slot, with its fighting copy spawned.
    void AddMonster(const std::string& monsterId);
    void RemoveMonster(const std::string& copyId);
    void MoveMonstersToCombatSpots();
    void SetCameraToCombatCam();
    void InitializeSkippedCombat();
    void HideMonsterSelection();
    // The cards of the slot's copy and enemy, the other positions' hidden.
    void ShowSlotCards(int32_t slot);

protected:
    void RegisterApi() override;
    void OnUpdate(float dt) override;
    void OnSave() override;
    void OnRestore() override;

private:
    using TouchListenerPtr = ListenerSet<const MonsterTouchedEvent&>::ListenerPtr;

    bool AllSidesHaveFighters() const;
    // The copy is neither dead nor knocked out.
    static bool IsStanding(const MonsterRef& copy);
    // The card operations of the HUD positions.
    void HideAllCards();
    void ShowOpponentCard(int32_t slot, const MonsterRef& enemy);
    void ShowMonsterCard(int32_t slot, const MonsterRef& copy, const MonsterRef& enemy);
    bool OnEnemyTouched(const MonsterTouchedEvent& event);
    bool OnCopyTouched(const MonsterTouchedEvent& event);
    // The monsters the machine lets go keep no tap listener of it.
    void ReleaseTouchListeners();
    // The slot's copy off the field and out of the manager, its monster out of the team.
    void EmptySlot(int32_t slot);
    MonsterRef Spawn(const std::string& templateId, uint32_t level, int32_t slot,
                     CombatBattlefield::Spot spot, float yaw, int32_t kind, int32_t role);
    void ShowElementEffects(const MonsterRef& copy, const MonsterRef& enemy);
    // The battle's heal, attack and shield powerups, new instances of the database's.
    void CreatePowerups();
    // One effect of each powerup made ahead of the battle, hidden and still; released by the clearing.
    void PreparePowerupFx();
    void ReleasePowerupFx();
    void SendTeamVictoryGoals();
    void TrackBattleEnd(bool won, const MissionRecord* mission) const;
    // The slot's three powerup machines on fresh heal, attack and shield powerups for its copy.
    void BindSlotPowerups(FightSlot& slot);
    void StartFight(int32_t slot);
    void AddFreeWinner(const FightPtr& machine);
    void AddWaitingEnemy(int32_t fight, const FightPtr& machine);
    void PairWinnerWithWaitingEnemy(int32_t fight, const FightPtr& machine);
    void PairEnemyWithFreeWinner(int32_t fight, const FightPtr& machine);
    // The slot records of the copy leave their fight.
    void RetireCopy(const MonsterRef& copy);
    // The monster stands on the spot of the fight's HUD position, when the field has that spot.
    void PlaceAtSpot(const MonsterRef& monster, CombatBattlefield::Spot spot, int32_t fight);
    // The encounter's count of battles in the settings.
    void CountBattle(const std::string& missionKey);
    void OnMonsterInPlace();
    void OnCameraInPlace();

    MissionSelection& missions;
    std::vector<FightPtr> fights;
    std::vector<FightSlot> slots;
    std::vector<MonsterRef> enemies;
    std::vector<FightSlot> freeWinners;
    std::vector<WaitingEnemy> waitingEnemies;
    int32_t fightCount = 0;
    bool tutorialCombat = false;
    bool combatRunning = false;
    int32_t criticalButtonsShown = 0;
    int32_t criticalHits = 0;
    std::vector<bool> powerupAvailable;
    std::vector<PowerupRef> powerups;
    std::vector<FxRef> powerupFx;
    bool paused = false;
    bool surrendered = false;
    int32_t playerDefeated = 0;
    int32_t enemyDefeated = 0;
    int32_t playerKnockedOut = 0;
    int32_t enemyKnockedOut = 0;
    int32_t powerupsUsed = 0;
    int32_t reviveOffers = 0;
    int32_t battlesPlayed = 0;
    int32_t recoveriesBought = 0;
    float elapsed = 0.0f; // seconds of battle since its start
    // Seconds to the next refresh of the rest times the HUD shows, counted while no battle runs.
    float recoveryRefreshTimer = 0.0f;
    int32_t endedAttacks = 0;
    int32_t endedTurns = 0;
    bool hardCurrencyStoreOpen = false;
    // While the combat dialog is up.
    FullScreenScriptInput dialogInput{*this, "CombatEvent"};
    bool receiving = false;
    CombatBattlefield* mode = nullptr;
    TouchListenerPtr enemyTouchListener;
    TouchListenerPtr copyTouchListener;
    // Re-paired fights, started at the end of the next update.
    std::deque<FightPtr> fightsToStart;
    std::deque<FightPtr> skirmishPool;
    std::deque<PowerupMachinePtr> powerupPool;
    mutable twf::Mutex poolMutex;
    std::unique_ptr<CombatWorkerThread> worker;
    // Names this machine to move and camera callbacks that may outlive it.
    std::shared_ptr<CombatStateMachine*> self = std::make_shared<CombatStateMachine*>(this);
};
