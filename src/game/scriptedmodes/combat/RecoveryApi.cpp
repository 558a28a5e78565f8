/*
 * Handles the rest that monsters take after a battle: sets it, reports it and sells its early end
 * for hard currency. The script names a monster by id, and MonsterOfArgument looks up the player's
 * instance. HasPlayerEnoughToRecoverMonster is more than a question: when the balance covers the
 * price it pays and ends the rest at once. When it does not, it leaves the shortfall text in the
 * combat machine's shared store message, which the store function then shows and clears.
 */
#include "game/scriptedmodes/combat/RecoveryApi.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/CombatMonsters.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/social/MonsterNotifications.h"
#include "game/uilink/UiCommands.h"

namespace {

constexpr uint32_t kRecoveryShortfallText = TextId(kStoreTexts, 12);
constexpr int32_t kRecoveryHardCurrencyTab = 1;
constexpr uint32_t kRecoverQuestionText = TextId(kMenusTexts, 171);
constexpr int32_t kHardCurrency = 2;
constexpr char kRecoveryOrigin[] = "MONSTER_RECOVERY";

CombatStateMachine& RecoveryMachineOf(void* context) {
    return *static_cast<CombatStateMachine*>(context);
}

boost::intrusive_ptr<MonsterInstance> MonsterOfArgument(ScriptArgs& args) {
    GameServices* game = GameServices::Get();
    // Only a string counts as an id: a nil, a number or no argument gives no monster.
    if (!game || args.Count() == 0 || args.Get(0).kind != ScriptValueKind::String) return nullptr;
    const std::shared_ptr<MonsterManager> monsters = game->GetManagers().GetMonsterManager();
    return monsters ? monsters->FindInstance(args.GetText(0)) : nullptr;
}

void IsMonsterInRecovery(ScriptArgs& args, ScriptResult& result, void*) {
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterOfArgument(args);
    // A missing monster counts as not resting.
    result.AddBool(monster && monster->GetRemainingTime() > 0.0f);
}

// A monster that is not resting needs nothing bought; an unknown one cannot be recovered.
void HasPlayerEnoughToRecoverMonster(ScriptArgs& args, ScriptResult& result, void* context) {
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterOfArgument(args);
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (!monster || !profile) {
        result.AddBool(false);
        return;
    }
    if (!(monster->GetRemainingTime() > 0.0f)) {
        result.AddBool(true);
        return;
    }
    // Read before the rest is cleared below, because the price follows the remaining time.
    const int32_t cost = monster->GetRecoverySkipCost();
    const int32_t balance = profile->hardAccount.GetBalance();
    if (balance < cost) {
        // With a price of 30 and a balance of 12 the text names 18, the amount still to buy.
        CombatStateMachine::StoreMessage() =
            FormatLocalizedString(game->GetLocalizationService(), kRecoveryShortfallText, cost - balance);
        result.AddBool(false);
        return;
    }
    RecoveryMachineOf(context).CountRecoveryBought();
    // The balance was compared with the price just above, so it covers the sum.
    profile->hardAccount.Spend(cost);
    TrackingEvents::TrackRecoveryBought(combat::TemplateNumberOf(*monster),
                                        int32_t(monster->GetEvolutionLevel()),
                                        RecoveryMachineOf(context).SelectedMissionNumber(), cost);
    // Ends the rest, so a second call takes the branch for a rested monster and does not charge
    // again.
    monster->SetRemainingTime(0.0f);
    RequirementEvent(kRecoveryBoughtRequirement).Send();
    result.AddBool(true);
}

// Every fighter's own monster rests the mission's time, longer when its copy went down.
void ApplyRecoveryCooldowns(ScriptArgs&, ScriptResult&, void* context) {
    const MissionSelection::MissionPtr mission = RecoveryMachineOf(context).GetSelectedMission();
    // Without a selected mission the rest is 0, which also clears any rest a fighter still had.
    const float rest = mission ? float(mission->recoveryValue) : 0.0f;
    const float knockOutFactor =
        ConstantsTable::GetInstance().Get(ConstantId::KnockOutRecoveryFactor).GetFloat();
    MonsterInstance* last = nullptr;
    for (const FightSlot& slot : RecoveryMachineOf(context).GetSlots()) {
        // Slots without both a copy and its original took no part. The copy tells how the fight
        // ended, while the rest goes on the original.
        if (!slot.combatCopy || !slot.monster) continue;
        const bool down = slot.combatCopy->IsDead() || slot.combatCopy->IsDying();
        // A rest of 600 with a factor of 1.5 gives 900 to a fallen monster and 600 to one still
        // standing. A monster that is still dying counts as fallen.
        slot.monster->SetRemainingTime(down ? rest * knockOutFactor : rest);
        last = slot.monster.get();
    }
    GameServices* game = GameServices::Get();
    MonsterNotifications* scheduler = game ? game->GetMonsterNotifications() : nullptr;
    // Comes after the loop: one notification per call, for the last slot that got a rest, with the
    // time cut to a whole number.
    if (last && scheduler) scheduler->ScheduleMonsterRecovered(*last, int32_t(last->GetRemainingTime()));
}

// The question whether to buy the monster's recovery at its price in hard currency, opened or only
// refilled; false for a monster no one knows.
template <typename Present> bool AskToRecover(ScriptArgs& args) {
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterOfArgument(args);
    if (!monster) return false;
    // The services need no check here: a monster can only have been found through them.
    const LocalizationService* texts = GameServices::Get()->GetLocalizationService();
    // Present may be any command that takes these five values in this order; a new field in one of
    // the two commands must be matched in the other.
    PostCommand(Present{texts ? texts->GetString(kRecoverQuestionText) : std::string(),
                        monster->GetRecoverySkipCost(), kHardCurrency, "", kRecoveryOrigin});
    return true;
}

void ShowConfirmRecoverDialog(ScriptArgs& args, ScriptResult&, void*) {
    // The sound plays only when a question was really posted.
    if (AskToRecover<uicommand::ShowShopConfirm>(args)) PlaySoundEvent("EVT_RECOVER_APPEAR");
}

// The open question's price follows the rest still left.
void UpdateConfirmRecoverDialog(ScriptArgs& args, ScriptResult&, void*) {
    // Run again while the dialog is open, it posts the whole content anew with the current price,
    // without the sound.
    AskToRecover<uicommand::FillShopConfirm>(args);
}

// The dialog closes itself.
void HideConfirmRecoverDialog(ScriptArgs&, ScriptResult&, void*) {}

// The shortfall a refused recovery left is shown once.
void RecoveryShowHardCurrencyStore(ScriptArgs&, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    if (Shop* shop = game ? game->GetShop() : nullptr)
        shop->OpenHardCashShop(true, kRecoveryHardCurrencyTab, CombatStateMachine::StoreMessage());
    // Cleared only after the shop has received it, and also when there is no shop, so a later
    // opening does not show an old shortfall.
    CombatStateMachine::StoreMessage().clear();
}

// The store closes through its own menu; the battle only forgets that it opened it.
void RecoveryHideHardCurrencyStore(ScriptArgs&, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    if (Shop* shop = game ? game->GetShop() : nullptr) shop->hardCashShopOrigin = 0;
}

} // namespace

// Every function gets the machine as context, though only the recovery purchase and the cooldowns
// use it. The skirmish script binds functions of its own under the two store names.
void RegisterRecoveryApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine) {
    functions.Register("API_ApplyRecoveryCooldowns", ApplyRecoveryCooldowns, machine);
    functions.Register("API_IsMonsterInRecovery", IsMonsterInRecovery, machine);
    functions.Register("API_HasPlayerEnoughToRecoverMonster", HasPlayerEnoughToRecoverMonster, machine);
    functions.Register("API_ShowConfirmRecoverDialog", ShowConfirmRecoverDialog, machine);
    functions.Register("API_UpdateConfirmRecoverDialog", UpdateConfirmRecoverDialog, machine);
    functions.Register("API_HideConfirmRecoverDialog", HideConfirmRecoverDialog, machine);
    functions.Register("API_ShowHardCurrencyStore", RecoveryShowHardCurrencyStore, machine);
    functions.Register("API_HideHardCurrencyStore", RecoveryHideHardCurrencyStore, machine);
}
