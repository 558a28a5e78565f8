/*
 * Runs the fights of one battle side by side, counting each side's knocked-out and defeated
 * monsters and turning Flash commands into powerup uses or script events. Construction sizes the
 * slot and enemy lists; RegisterApi then offers the functions to the script and subscribes to
 * application events. Each update steps the fights first, then the monsters and powerup machines,
 * and starts queued duels last. The knock-out counts decide whether powerups are available, which
 * is checked when one is used. Saved hitpoints live in a static list and are matched to monsters
 * purely by order.
 */
#include "game/scriptedmodes/combat/CombatStateMachine.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/FxInstance.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/CombatApi.h"
#include "game/scriptedmodes/combat/CombatWorkerThread.h"
#include "game/scriptedmodes/combat/OutcomeApi.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scriptedmodes/combat/RecoveryApi.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "game/uilink/UiCommands.h"
#include "twf/app/App.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kReceiverPriority = 200;
constexpr int32_t kHealPowerup = 0;
constexpr int32_t kAttackPowerup = 1;
constexpr int32_t kShieldPowerup = 2;
constexpr char kEndingMusic[] = "EVT_COMBAT_ENDING";

float RecoveryRefreshSeconds() {
    return ConstantsTable::GetInstance().Get(ConstantId::RecoveryRefreshSeconds).GetFloat();
}

int32_t MaxFightCount() {
    return ConstantsTable::GetInstance().Get(ConstantId::MaxFightCount).GetInt();
}

// The powerup a "CastSpell" argument names; -1 for any other.
int32_t PowerupOfSpell(const std::string& spell) {
    if (spell == "heal") return kHealPowerup;
    if (spell == "attack") return kAttackPowerup;
    // The argument "critical" is the one that selects the shield.
    if (spell == "critical") return kShieldPowerup;
    return -1;
}

} // namespace

// All powerups start unset and unavailable. They open up through SetPowerupAvailable, or when a
// knock-out changes outside the tutorial.
CombatStateMachine::CombatStateMachine(MissionSelection& missions)
    : missions(missions), powerupAvailable(kPowerupCount, false), powerups(kPowerupCount) {
    script.logPrefix = "combat:\t";
    SetFightCount(MaxFightCount());
}

int32_t CombatStateMachine::SelectedMissionNumber() const {
    const MissionSelection::MissionPtr mission = missions.GetSelectedMission();
    return mission ? mission->numericId : 0;
}

CombatStateMachine::~CombatStateMachine() {
    worker.reset(); // joined before the pools it fills go
    twf::App* app = twf::App::getInstance();
    // Undoes the subscription made in RegisterApi; otherwise the event manager would keep a
    // pointer to a destroyed receiver.
    if (receiving && app) app->getEventManager().removeEventReceiver(this);
    ReleaseTouchListeners();
}

// Works through the references in enemies and slots, so it has to run while they are still held.
// That is why SetFightCount and the destructor call it before the lists go.
void CombatStateMachine::ReleaseTouchListeners() {
    for (const MonsterRef& enemy : enemies)
        if (enemy && enemyTouchListener) enemy->GetTouchListeners().Erase(enemyTouchListener);
    for (const FightSlot& slot : slots)
        if (slot.combatCopy && copyTouchListener)
            slot.combatCopy->GetTouchListeners().Erase(copyTouchListener);
}

// One message shared by all instances, which outlives any single battle.
std::string& CombatStateMachine::StoreMessage() {
    static std::string message;
    return message;
}

// Static, so the values written by OnSave are still there for an instance created later.
std::vector<float>& CombatStateMachine::SavedHitpoints() {
    static std::vector<float> hitpoints;
    return hitpoints;
}

// Every slot and enemy is replaced by an empty one, even if the count stays the same, so fighters
// must be assigned after this call. A negative count gives empty lists.
void CombatStateMachine::SetFightCount(int32_t count) {
    ReleaseTouchListeners();
    fightCount = count;
    slots.assign(size_t(std::max(count, 0)), FightSlot());
    enemies.assign(size_t(std::max(count, 0)), MonsterRef());
}

// With two fights the slots take HUD indexes 1 and 2. With as many fights as HUD positions they
// map straight across, and any other count puts every slot at index 1.
int32_t CombatStateMachine::HudIndexOfSlot(int32_t slot) const {
    switch (fightCount) {
    case 2:
        return slot == 1 ? 2 : 1;
    case kHudPositions:
        return slot;
    default:
        return 1;
    }
}

// The result is a fight index shared by both sides: the player's copies are searched first, then
// the enemies. A monster found in neither gives -1.
int32_t CombatStateMachine::FindSlotOfMonster(const MonsterRef& monster) const {
    const int32_t count = std::min<int32_t>(fightCount, int32_t(slots.size()));
    for (int32_t i = 0; i < count; ++i)
        if (slots[size_t(i)].combatCopy == monster) return i;
    for (int32_t i = 0; i < std::min<int32_t>(fightCount, int32_t(enemies.size())); ++i)
        if (enemies[size_t(i)] == monster) return i;
    return -1;
}

bool CombatStateMachine::IsPowerupAvailable(int32_t index) const {
    return index >= 0 && index < kPowerupCount && powerupAvailable[size_t(index)];
}

void CombatStateMachine::SetPowerupAvailable(int32_t index, bool available) {
    if (index >= 0 && index < kPowerupCount) powerupAvailable[size_t(index)] = available;
}

// A side is out once its defeated and knocked-out monsters together reach the fight count. With
// three fights, one defeated and one knocked out still leave a fighter; one more knock-out does
// not.
bool CombatStateMachine::AllSidesHaveFighters() const {
    return playerDefeated + playerKnockedOut < fightCount && enemyDefeated + enemyKnockedOut < fightCount;
}

// Called with added set when a monster is knocked out and without it when the knock-out is taken
// back, which can make the powerups available again.
void CombatStateMachine::OnKnockOutChanged(bool playerSide, bool added) {
    int32_t& knockedOut = playerSide ? playerKnockedOut : enemyKnockedOut;
    knockedOut += added ? 1 : -1;
    // In the tutorial battle the counts are still kept, but availability is left to
    // SetPowerupAvailable.
    if (tutorialCombat) return;
    const bool available = AllSidesHaveFighters();
    std::fill(powerupAvailable.begin(), powerupAvailable.end(), available);
}

void CombatStateMachine::OnMonsterRemoved(bool playerSide) {
    int32_t& defeated = playerSide ? playerDefeated : enemyDefeated;
    ++defeated;
    // The monster moves from the knocked-out count to the defeated one, so their sum, and with it
    // powerup availability, stays the same. This relies on its knock-out having been reported
    // through OnKnockOutChanged before.
    --(playerSide ? playerKnockedOut : enemyKnockedOut);
    // Testing for equality starts the ending music once, on the removal that completes the count.
    if (defeated != fightCount) return;
    // The side's last fighter is gone: the ending starts while the fights may still play out.
    StopMusic();
    CrossFadeMusic(kEndingMusic);
}

// Only the player's copies are matched, so an enemy's attack neither raises the count nor reaches
// a powerup machine.
void CombatStateMachine::OnEndAttack(const MonsterRef& attacker) {
    for (const FightSlot& slot : slots) {
        if (!attacker || slot.combatCopy != attacker) continue;
        ++endedAttacks;
        for (const PowerupMachinePtr& powerup : slot.powerupMachines)
            if (powerup) powerup->OnEndAttack();
    }
}

// Follows the same rule as OnEndAttack: turns are counted for the player's copies only.
void CombatStateMachine::OnEndTurn(const MonsterRef& monster) {
    for (const FightSlot& slot : slots) {
        if (!monster || slot.combatCopy != monster) continue;
        ++endedTurns;
        for (const PowerupMachinePtr& powerup : slot.powerupMachines)
            if (powerup) powerup->OnEndTurn();
    }
}

void CombatStateMachine::ResumeTutorial() {
    for (const FightPtr& fight : fights)
        if (fight) fight->ResumeTutorial();
}

void CombatStateMachine::KnockOutPlayerTeam() {
    for (size_t i = 0; i < fights.size() && int32_t(i) < fightCount; ++i)
        if (fights[i]) fights[i]->KnockOutPlayer();
}

void CombatStateMachine::KnockOutEnemyTeam() {
    for (size_t i = 0; i < fights.size() && int32_t(i) < fightCount; ++i)
        if (fights[i]) fights[i]->KnockOutEnemy();
}

void CombatStateMachine::RegisterApi() {
    RegisterCombatApi(script.GetFunctions(), this);
    RegisterRecoveryApi(script.GetFunctions(), this);
    RegisterOutcomeApi(script.GetFunctions(), this);
    twf::App* app = twf::App::getInstance();
    // The receiver is added once, however often this is called; the script functions above are
    // registered on every call.
    if (!app || receiving) return;
    app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
    receiving = true;
}

bool CombatStateMachine::onEvent(twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    // The type test has to come first, as the cast below is valid only for Flash script commands.
    if (!app || event.type != engine::swf::FlashScriptCommandEvent::GetType(app->getEventManager()))
        return false;
    const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
    const std::string name = command.GetCommand();
    const std::string argument = command.GetArgument();
    // Spells are handled here and never reach the script, not even those with an unknown argument.
    if (name == "CastSpell") {
        const int32_t powerup = PowerupOfSpell(argument);
        if (powerup >= 0) UsePowerup(powerup);
        return false;
    }
    // The flag follows the store's state, but the command is still passed on to the script below.
    if (name == "HardCurrencyStore") {
        if (argument == "opened") hardCurrencyStoreOpen = true;
        if (argument == "closed") hardCurrencyStoreOpen = false;
    }
    SendEvent("flash", name, argument);
    // False on every path, so the event is never reported as consumed.
    return false;
}

void CombatStateMachine::OnUpdate(float dt) {
    if (paused) return;
    elapsed += dt;
    // Recovery times are refreshed only between combats. The timer starts a full interval again
    // each time it runs out.
    if (!combatRunning) {
        recoveryRefreshTimer -= dt;
        if (recoveryRefreshTimer < 0.0f) {
            PostCommand(uicommand::UpdateMonstersTime{});
            recoveryRefreshTimer = RecoveryRefreshSeconds();
        }
    }
    // Giving up stops the fights, the monsters and the queued duels, while the recovery timer
    // above keeps running.
    if (surrendered) return;
    // Indexed, since a fight's end may pair its machine anew; held, since it may leave the list.
    for (size_t i = 0; i < fights.size(); ++i) {
        const FightPtr fight = fights[i];
        if (!fight) continue;
        fight->Update(dt);
        // The index is tested again because the update may have shortened the list. A fight for
        // which OnFightEnded returns false stays in place and is stepped again next time.
        if (!fight->HasEnded() || i >= fights.size() || !OnFightEnded(int32_t(i), fight)) continue;
        // Added just before the fight is dropped, so each fight's offers are counted once.
        reviveOffers += fight->GetReviveOffers();
        fights[i] = nullptr;
    }
    for (size_t j = 0; j < slots.size(); ++j) {
        // A copy rather than a reference: it keeps the monster and its powerup machines alive, and
        // the inner loop valid, if an update changes the slots.
        const FightSlot slot = slots[j];
        if (slot.combatCopy) slot.combatCopy->Update(0.0f);
        if (slot.powerupsActive)
            for (const PowerupMachinePtr& powerup : slot.powerupMachines)
                if (powerup) powerup->Update(dt);
        if (j < enemies.size() && enemies[j]) enemies[j]->Update(0.0f);
    }
    // Queued duels start after all updates, so a new one gets its first step in the next frame.
    // Each is taken off the queue before it starts, and one queued by that start is still handled
    // in this loop.
    while (!fightsToStart.empty()) {
        const FightPtr fight = fightsToStart.front();
        fightsToStart.pop_front();
        fight->StartDuel();
    }
}

// Writes two values per fight, the enemy's and then the player's, and skips empty fights. Two
// fights give four values, the second player's monster being the last.
void CombatStateMachine::OnSave() {
    std::vector<float>& saved = SavedHitpoints();
    saved.clear();
    for (const FightPtr& fight : fights) {
        if (!fight) continue;
        fight->Save();
        for (int32_t side : {SkirmishStateMachine::kEnemySide, SkirmishStateMachine::kPlayerSide}) {
            const MonsterRef monster = fight->GetMonster(side);
            // A missing monster is saved as 0 to hold its place, or all later values would shift
            // to the wrong monster.
            saved.push_back(monster ? monster->GetHitpoints().Get() : 0.0f);
        }
    }
}

// Walks the fights and sides in the order used by OnSave. The same fights must therefore be set up
// before it is called.
void CombatStateMachine::OnRestore() {
    const std::vector<float>& saved = SavedHitpoints();
    size_t next = 0;
    for (const FightPtr& fight : fights) {
        if (!fight) continue;
        fight->Restore();
        for (int32_t side : {SkirmishStateMachine::kEnemySide, SkirmishStateMachine::kPlayerSide}) {
            const MonsterRef monster = fight->GetMonster(side);
            if (next >= saved.size()) return;
            // The value is taken before the null test, so a missing monster still uses up its
            // place in the list.
            const float hitpoints = saved[next++];
            if (!monster) continue;
            monster->Revive();
            // Written after the revival, so the saved hitpoints are the value that remains.
            monster->GetHitpoints().base = hitpoints;
        }
    }
}
