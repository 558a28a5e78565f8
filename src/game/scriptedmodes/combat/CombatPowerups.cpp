// The battle's powerups: their price, their use by the player and their cooldowns.
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/CombatHud.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/WorldEffects.h"
#include "game/economy/Inventory.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/CombatMonsters.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/uilink/UiCommands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kFriendstoneShortfallText = TextId(kStoreTexts, 10);
constexpr int32_t kFriendstoneTab = 2;
// By powerup index: heal, attack, shield.
constexpr int32_t kUseRequirements[CombatStateMachine::kPowerupCount] = {
    kHealPowerupRequirement, kAttackPowerupRequirement, kShieldPowerupRequirement};
// SetActionButtonCost takes a button number, not a powerup index, so the index is mapped here:
// heal sits on button 2, attack on 0 and shield on 1.
constexpr int32_t kButtons[CombatStateMachine::kPowerupCount] = {2, 0, 1};
const ConstantId kPriceFactors[CombatStateMachine::kPowerupCount] = {ConstantId::HealPowerupPriceFactor,
                                                                     ConstantId::AttackPowerupPriceFactor,
                                                                     ConstantId::ShieldPowerupPriceFactor};

bool IsPowerupIndex(int32_t index) {
    return index >= 0 && index < CombatStateMachine::kPowerupCount;
}

// The owned count of the shop item named as the powerup, with its id; 0 without one.
int32_t OwnedCount(const std::string& name, std::string* itemId = nullptr) {
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    const ShopItem* item = shop && !name.empty() ? shop->FindItem(name) : nullptr;
    // The id is left untouched on this path, so a caller may use it only when the count returned
    // is not 0.
    if (!item || !profile) return 0;
    if (itemId) *itemId = item->GetId();
    return profile->GetInventory().GetCount(item->GetId());
}

// The powerup's id names a powerup of the game's templates.
bool IsPowerupTemplate(const std::string& name) {
    GameServices* game = GameServices::Get();
    // Starting from TK_NONE makes the answer false when there are no game services to ask.
    int32_t kind = ManagerRegistry::TK_NONE;
    if (game) game->GetManagers().FindTemplate(name, kind);
    return kind == ManagerRegistry::TK_POWERUP;
}

} // namespace

bool CombatStateMachine::IsStanding(const MonsterRef& copy) {
    return copy && !copy->IsDead() && !copy->IsDying();
}

void CombatStateMachine::SetPowerup(int32_t index, const PowerupRef& powerup) {
    if (IsPowerupIndex(index)) powerups[size_t(index)] = powerup;
}

// An index out of range gives a shared empty reference, so callers need only one null test for
// both a bad index and an unset powerup.
const CombatStateMachine::PowerupRef& CombatStateMachine::GetPowerup(int32_t index) const {
    static const PowerupRef none;
    return IsPowerupIndex(index) ? powerups[size_t(index)] : none;
}

int32_t CombatStateMachine::PowerupPrice(int32_t index) const {
    uint32_t levels = 0;
    for (const FightSlot& slot : slots)
        if (slot.combatCopy) levels += slot.combatCopy->GetEvolutionLevel();
    const float square = float(levels) * float(levels);
    // Without a valid index there is no factor to look up, so the bare square is returned.
    if (!IsPowerupIndex(index)) return int32_t(square);
    return int32_t(std::trunc(square * ConstantsTable::GetInstance().Get(kPriceFactors[index]).GetFloat()));
}

void CombatStateMachine::RefreshPowerupButton(int32_t index) {
    const PowerupRef& powerup = GetPowerup(index);
    if (!powerup) return;
    // Owned items are shown first: the button carries their number, and falls back to the price
    // only when none is left.
    const int32_t owned = OwnedCount(powerup->GetName());
    if (owned != 0)
        SetActionButtonCost(kButtons[index], owned, true);
    else
        SetActionButtonCost(kButtons[index], PowerupPrice(index), false);
}

// Payment is settled before anything else happens: an owned item is used up if there is one,
// otherwise the price is taken from the friend account. Only after that do the cooldown, the
// requirement events and the per-monster effects follow. A balance that is too small leaves early
// and changes none of them.
void CombatStateMachine::UsePowerup(int32_t index) {
    const PowerupRef& powerup = GetPowerup(index);
    // A battle given up takes no more powerups: nothing is charged for a fight that is over.
    if (surrendered || !powerup || !IsPowerupAvailable(index) || powerup->CooldownRemaining > 0.0f) return;
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (!profile) return;
    const std::string name = powerup->GetName();
    std::string itemId;
    // Read before the item is removed, and kept: the amount reported as charged further down still
    // depends on whether an item was owned at this point.
    const int32_t owned = OwnedCount(name, &itemId);
    const int32_t price = PowerupPrice(index);
    const int32_t balance = profile->friendAccount.GetBalance();
    if (owned != 0) {
        profile->GetInventory().Remove(itemId, 1);
        // Refreshed after the removal, so using the last item turns the button from a count to a
        // price.
        RefreshPowerupButton(index);
        if (IsPowerupTemplate(name))
            for (const FightSlot& slot : slots)
                if (IsStanding(slot.combatCopy))
                    TrackingEvents::TrackOwnedPowerupUsed(
                        powerup->dbValue, combat::TemplateNumberOf(*slot.combatCopy),
                        int32_t(slot.combatCopy->GetEvolutionLevel()), SelectedMissionNumber());
    } else if (balance < price) {
        // With a price of 50 and a balance of 30, the shop opens with a message asking for the
        // missing 20. Nothing is spent and no cooldown starts, so the powerup can be tried again.
        PostCommand(uicommand::PauseCombat{});
        if (Shop* shop = game->GetShop())
            shop->OpenHardCashShop(true, kFriendstoneTab,
                                   FormatLocalizedString(game->GetLocalizationService(),
                                                         kFriendstoneShortfallText, price - balance));
        return;
    } else if (price > 0) {
        profile->friendAccount.Spend(price);
    }
    // This closes the guard at the top of the method until UpdatePowerupCooldowns has counted the
    // value down to 0.
    powerup->CooldownRemaining = powerup->Cooldown;
    RequirementEvent(kPowerupUsedRequirement).Send();
    ++powerupsUsed;
    // The index is known to be in range here, since IsPowerupAvailable rejects all others.
    RequirementEvent(kUseRequirements[index]).Send();
    const int32_t charged = owned != 0 ? 0 : price;
    for (const FightSlot& slot : slots) {
        if (!IsStanding(slot.combatCopy)) continue;
        for (const auto& machine : slot.powerupMachines) {
            // At most one machine per slot is started. The search ends at the first one with this
            // name, even if it is not ready to start.
            if (!machine || machine->GetPowerupName() != name) continue;
            if (machine->IsReadyToStart()) machine->Start();
            break;
        }
        if (const auto& node = slot.combatCopy->GetSceneNodeRef(); node && game)
            game->GetEffects().SpawnAtNode(powerup->text, node);
        TrackingEvents::TrackPowerupUsed(combat::TemplateNumberOf(*slot.combatCopy),
                                         int32_t(slot.combatCopy->GetEvolutionLevel()), powerup->dbValue,
                                         SelectedMissionNumber(), charged);
    }
}

// Adds one entry per powerup, null where there is no powerup or no effect, so positions in
// powerupFx match those in powerups.
void CombatStateMachine::PreparePowerupFx() {
    powerupFx.clear();
    WorldEffects* effects = RunningGameEffects();
    for (const PowerupRef& powerup : powerups) {
        // Loaded once before any battle, not yet placed: nothing of it shows or plays.
        FxRef prepared = powerup && effects ? effects->CreateInstance(powerup->text, nullptr, {}) : nullptr;
        if (prepared) {
            prepared->SetVisible(false);
            prepared->SetPaused(true);
        }
        powerupFx.push_back(prepared);
    }
}

void CombatStateMachine::ReleasePowerupFx() {
    // The effects manager keeps an instance until it finishes.
    for (const FxRef& prepared : powerupFx)
        if (prepared) prepared->Finish();
    // Dropped only after each instance was told to finish, since the references are needed for
    // that call.
    powerupFx.clear();
}

void CombatStateMachine::UpdatePowerupCooldowns(float dt) {
    if (paused) return;
    GameServices* game = GameServices::Get();
    const float timeScale = game ? game->GetTimeScale() : 1.0f;
    for (int32_t index = 0; index < kPowerupCount; ++index) {
        const PowerupRef& powerup = powerups[size_t(index)];
        if (!powerup) continue;
        // The clamp makes a finished cooldown exactly 0, which UsePowerup accepts. With 0.3 left,
        // a time scale of 2 and a step of 0.2, the result is 0 rather than -0.1.
        powerup->CooldownRemaining = std::max(0.0f, powerup->CooldownRemaining - timeScale * dt);
        // The cooldown above keeps running for a powerup that is not available; only its gauge is
        // held at 0.
        if (IsPowerupAvailable(index))
            UpdatePowerupGauge(index, powerup->CooldownRemaining, powerup->Cooldown);
        else
            SetPowerupGauge(index, 0);
    }
}
