/*
 * Gives the skirmish script its hands in one fight: clips, damage, effects, moves, health bars,
 * the revive offer, rewards and the medic. Most functions take a monster's id, which Named turns
 * into one of the machine's two sides; a few take the side's number instead. Clips and moves
 * finish later and report back through a weak handle to the machine, so they may outlast the
 * fight. What concerns the whole battle, such as ended turns, critical hits and knock-outs, is
 * passed to the owning combat machine. Missing monsters, nodes or services mostly turn a call into
 * nothing.
 */
#include "game/scriptedmodes/combat/SkirmishApi.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatedMoveAnimator.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AttackDescriptor.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/FloatingWidget.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/data/CharacterJumper.h"
#include "game/data/ElementTable.h"
#include "game/data/WorldEffects.h"
#include "game/economy/CurrencyWrappers.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Rewards.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMonsters.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/uilink/UiCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using MonsterRef = SkirmishStateMachine::MonsterRef;

constexpr uint32_t kReviveShortfallText = TextId(kStoreTexts, 11);
constexpr uint32_t kReviveQuestionText = TextId(kMenusTexts, 15);
constexpr uint32_t kReviveYesText = TextId(kMenusTexts, 16);
constexpr uint32_t kReviveNoText = TextId(kMenusTexts, 17);
constexpr int32_t kSkirmishHardCurrencyTab = 1;

SkirmishStateMachine& SkirmishMachineOf(void* context) {
    return *static_cast<SkirmishStateMachine*>(context);
}

const Constant& ConstantOf(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

// The monster a script's id names: side 0's for its id, side 1's for any other.
MonsterRef Named(ScriptArgs& args, void* context, size_t index = 0) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    return machine.GetMonster(machine.SideOfId(args.GetText(index)));
}

// Any kind not listed, a misspelled one included, plays the dance.
int32_t KeyOfKind(const std::string& kind) {
    if (kind == "ATTACK") return ANIM_ATTACK;
    if (kind == "CRITICAL") return ANIM_CRITICAL_ATTACK;
    if (kind == "HURT") return ANIM_HURT;
    if (kind == "KO") return ANIM_KO;
    return ANIM_DANCE;
}

// Hands the end of a clip to the machine while it lives; without it the clip returns to its loop. The
// knock-out clip is known by its number in the numbering of the play: its key, or its place in the set.
class ClipEnd : public AnimationEndCallback {
public:
    // The weak pointer does not keep the machine alive: a clip that ends after the fight finds it
    // expired.
    ClipEnd(std::weak_ptr<SkirmishStateMachine*> machine, int32_t knockOut)
        : machine_(std::move(machine)), knockOut_(knockOut) {}
    bool OnAnimationEnd(int32_t key) override {
        const std::shared_ptr<SkirmishStateMachine*> machine = machine_.lock();
        return machine ? (*machine)->OnClipFinished(key, key == knockOut_) : true;
    }

private:
    std::weak_ptr<SkirmishStateMachine*> machine_;
    // Compared with the key that the player reports. It must use the same numbering as the call
    // that started the clip, which is why each play function passes its own.
    int32_t knockOut_;
};

void SkirmishGetMonster(ScriptArgs& args, ScriptResult& result, void* context) {
    // The argument is the side's number here, not a monster's id.
    const MonsterRef monster = SkirmishMachineOf(context).GetMonster(args.Get(0).AsInt());
    result.AddExportable(monster.get());
}

void SkirmishPlayMonsterAnimation(ScriptArgs& args, ScriptResult& result, void* context) {
    const MonsterRef monster = Named(args, context);
    const int32_t key = KeyOfKind(args.GetText(1));
    // Without a monster or its player nothing is added to the result, so the script gets no key to
    // wait for.
    if (!monster || !monster->GetAnimationPlayer()) return;
    monster->GetAnimationPlayer()->PlayLocked(
        key, std::make_shared<ClipEnd>(SkirmishMachineOf(context).GetSelf(), int32_t(ANIM_KO)));
    // The script gets the key it started, the same number that ClipEnd later hands to the machine.
    result.AddInt(key);
}

void PlayMonsterAnimationByIndex(ScriptArgs& args, ScriptResult& result, void* context) {
    const MonsterRef monster = Named(args, context);
    const int32_t index = args.Get(1).AsInt();
    const std::string clip = args.GetText(2);
    if (!monster || !monster->GetAnimationPlayer()) return;
    // A clip's place in the set is no key: only the set's own knock-out clip holds its last pose.
    const std::shared_ptr<AttackDescriptor> knockOut = monster->GetAnimationPlayer()->PickChoice(ANIM_KO);
    const int32_t knockOutIndex = knockOut ? knockOut->index : AttackDescriptor::kNotLoaded;
    // If the knock-out clip sits at place 7, only a play of index 7 ends as a knock-out. ANIM_KO
    // would be wrong here, because another clip's place could have the same number.
    monster->GetAnimationPlayer()->PlayClip(
        index, clip, std::make_shared<ClipEnd>(SkirmishMachineOf(context).GetSelf(), knockOutIndex));
    result.AddInt(index);
}

void GetMonsterAnimation(ScriptArgs& args, ScriptResult& result, void* context) {
    const MonsterRef monster = Named(args, context);
    const int32_t key = KeyOfKind(args.GetText(1));
    if (!monster || !monster->GetAnimationPlayer()) return;
    std::shared_ptr<AttackDescriptor> choice = monster->GetAnimationPlayer()->PickChoice(key);
    result.AddExportable(choice.get());
    // The result receives only a raw pointer, so the machine takes over the shared ownership;
    // otherwise the descriptor could be gone once this function returns.
    SkirmishMachineOf(context).KeepExported(std::move(choice));
}

void ShowHealth(int32_t hudIndex, bool enemySide, float hitpoints) {
    if (enemySide)
        UpdateOpponentHealth(hudIndex, hitpoints);
    else
        UpdateMonsterHealth(hudIndex, hitpoints);
}

void ApplyDamage(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    const int32_t side = machine.SideOfId(args.GetText(0));
    const bool critical = args.Get(1).AsBool();
    const float damage = float(args.Get(2).AsInt());
    const MonsterRef target = machine.GetMonster(side);
    // The sides are 0 and 1, so 1 - side is the other one: damage to side 0 has side 1 as its
    // attacker.
    const MonsterRef attacker = machine.GetMonster(1 - side);
    if (!target) return;
    target->TakeDamage(damage);
    // No time passes; the monster is updated right after the hit, before its hitpoints are read
    // below.
    target->Update(0.0f);
    const bool enemySide = side == SkirmishStateMachine::kEnemySide;
    if (critical) {
        // The two requirements count only when the enemy is the one hit, that is, for the player's
        // own critical hits.
        if (enemySide) {
            RequirementEvent(kCriticalHitRequirement).Send();
            RequirementEvent(kCombatActionRequirement).Send();
        }
        machine.GetOwner()->CountCriticalHit();
    }
    // Told before the HUD is refreshed, so the bar shows the hitpoints as they stand after the
    // owner has handled the end of the attack.
    machine.GetOwner()->OnEndAttack(attacker);
    ShowHealth(machine.GetHudIndex(), enemySide, target->GetHitpoints().Get());
}

void SpawnAtChild(const MonsterRef& monster, ConstantId childName, const std::string& fx) {
    // Does nothing unless the monster has a scene node and that node has a child with the
    // configured name.
    if (!monster || !monster->GetSceneNodeRef()) return;
    const auto child =
        monster->GetSceneNodeRef()->getSceneNodeFromName(ConstantOf(childName).GetString().c_str());
    WorldEffects* effects = RunningGameEffects();
    if (child && effects) effects->SpawnAtNode(fx, child);
}

void ApplyImpactFx(ScriptArgs& args, ScriptResult&, void* context) {
    SpawnAtChild(Named(args, context), ConstantId::ImpactNodeName, args.GetText(1));
}

void ShowFloatingDamage(ScriptArgs& args, ScriptResult&, void* context) {
    const MonsterRef monster = Named(args, context);
    const bool critical = args.Get(1).AsBool();
    // Saturated at the int range, so that the sign turns without overflow.
    const int32_t amount = std::max(args.Get(2).AsInt(), -INT32_MAX);
    Hud* hud = GetGameHud();
    if (!monster || !monster->GetSceneNodeRef() || !hud) return;
    lumora::core::vector3df at = monster->GetSceneNodeRef()->getAbsolutePosition();
    // Lifts the text from the monster's origin by the height set in the constants.
    at.Y += ConstantOf(ConstantId::FloatingCostHeight).GetFloat();
    hud->GetFloatingTexts().Spawn(critical ? FloatingTextKind::CriticalDamage : FloatingTextKind::Damage, at,
                                  -amount);
}

void LaunchProjectile(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishMachineOf(context).LaunchProjectile(Named(args, context, 0), Named(args, context, 1),
                                                args.GetText(2));
}

void EndTurnForMonster(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    // Takes the side's number, unlike the calls that name a monster by id.
    machine.GetOwner()->OnEndTurn(machine.GetMonster(args.Get(0).AsInt()));
}

void ShowCriticalHitButton(ScriptArgs&, ScriptResult&, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    // The button belongs to this fight's place in the HUD; the owner counts each showing.
    ExpandCriticalAction(machine.GetHudIndex());
    machine.GetOwner()->CountCriticalButtonShown();
}

void CollapseAction(ScriptArgs&, ScriptResult&, void* context) {
    // Serves the hide functions of both the critical hit and the revive button: the collapse goes
    // by the fight's HUD index, not by what was shown.
    CollapseReviveAction(SkirmishMachineOf(context).GetHudIndex());
}

void ShowReviveButton(ScriptArgs&, ScriptResult&, void* context) {
    const int32_t hudIndex = SkirmishMachineOf(context).GetHudIndex();
    // HideHealth may have hidden the slot that holds the button, so the slot is shown first.
    ShowMonsterSlot(hudIndex);
    ExpandReviveAction(hudIndex);
}

// The bar over the monster and the HUD panel of its side go.
void HideHealth(SkirmishStateMachine& machine, const MonsterRef& monster, bool hideNode) {
    // Expects a monster; both callers check. A widget of another type, or none, is left alone.
    if (auto* widget = dynamic_cast<FloatingWidget*>(monster->GetWidget().get()))
        widget->SetBarVisible(false);
    if (hideNode && monster->GetSceneNodeRef()) monster->GetSceneNodeRef()->setVisible(false);
    // The two sides have separate panels under the same index, so the monster is compared with the
    // enemy to choose one. Any other monster is taken for the player's.
    if (monster == machine.GetMonster(SkirmishStateMachine::kEnemySide))
        HideOpponentSlot(machine.GetHudIndex());
    else
        HideMonsterSlot(machine.GetHudIndex());
}

void HideHealthBar(ScriptArgs& args, ScriptResult&, void* context) {
    if (const MonsterRef monster = Named(args, context))
        HideHealth(SkirmishMachineOf(context), monster, false);
}

void HideMonster(ScriptArgs& args, ScriptResult&, void* context) {
    if (const MonsterRef monster = Named(args, context))
        HideHealth(SkirmishMachineOf(context), monster, true);
}

// Only looks the monster up: showing the bar again is left to the script's other calls.
void ShowHealthBar(ScriptArgs& args, ScriptResult&, void* context) {
    Named(args, context);
}

int32_t HardBalance() {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    // Without a profile the balance counts as 0.
    return profile ? profile->hardAccount.GetBalance() : 0;
}

int32_t ReviveCost(SkirmishStateMachine& machine) {
    // The revive offer concerns only the player's side, so its copy sets the price; without a copy
    // the price is 0.
    const MonsterRef copy = machine.GetMonster(SkirmishStateMachine::kPlayerSide);
    return copy ? copy->GetRevivePrice() : 0;
}

void EnoughHardCurrencyToRevive(ScriptArgs&, ScriptResult& result, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    // Asking has a side effect: each call counts as one more offer, so the script should ask once
    // per knock-out.
    machine.CountReviveOffer();
    result.AddBool(HardBalance() >= ReviveCost(machine));
}

void NotEnoughHardCurrencyToRevive(ScriptArgs&, ScriptResult& result, void* context) {
    const int32_t cost = ReviveCost(SkirmishMachineOf(context));
    const int32_t balance = HardBalance();
    GameServices* game = GameServices::Get();
    // Left for SkirmishShowHardCurrencyStore. A price of 50 with a balance of 20 puts 30 into the
    // text, and the result is true.
    CombatStateMachine::StoreMessage() = FormatLocalizedString(
        game ? game->GetLocalizationService() : nullptr, kReviveShortfallText, cost - balance);
    result.AddBool(balance < cost);
}

// The revive is paid first: a balance that does not cover it changes nothing. A cost below 1 is free.
void ReviveMonster(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    const MonsterRef target = Named(args, context);
    if (!target) return;
    const int32_t cost = target->GetRevivePrice();
    if (cost >= 1 && !SpendHardCurrency(cost)) return;
    target->Revive();
    // Takes the monster out of the knock-out pose, which the machine can hold after the clip ends.
    if (target->GetAnimationPlayer()) target->GetAnimationPlayer()->SetLoop(ANIM_IDLE_COMBAT, false, true);
    // First argument: the player's side; second: whether it is down. It is the counterpart of the
    // call in ShowMonsterKoFx.
    machine.GetOwner()->OnKnockOutChanged(true, false);
    TrackingEvents::TrackRevive(combat::TemplateNumberOf(*target), int32_t(target->GetEvolutionLevel()),
                                machine.GetOwner()->SelectedMissionNumber(), cost);
    // The bar is refreshed from the copy after Revive, so it shows the restored hitpoints.
    if (const MonsterRef copy = machine.GetMonster(SkirmishStateMachine::kPlayerSide))
        UpdateMonsterHealth(machine.GetHudIndex(), copy->GetHitpoints().Get());
    RequirementEvent(kRevivedRequirement).Send();
    RequirementEvent(kCombatActionRequirement).Send();
}

void ShowConfirmReviveDialog(ScriptArgs&, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    if (!texts) return;
    // The command takes plain pointers into these strings, so they are named locals that stay
    // alive through the call and not temporaries.
    const std::string question = texts->GetString(kReviveQuestionText);
    const std::string yes = texts->GetString(kReviveYesText);
    const std::string no = texts->GetString(kReviveNoText);
    PostCommand(
        uicommand::ShowGenericPrompt{"", question.c_str(), yes.c_str(), no.c_str(), nullptr, nullptr});
}

// Keeps a name callable for the script where the game has nothing to do.
void DoNothing(ScriptArgs&, ScriptResult&, void*) {}

// Side 1 moves forward by +d, side 0 by -d; a move back the other way.
void Move(ScriptArgs& args, void* context, bool forward) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    // The side's number decides the direction, the id in the second argument the monster that
    // moves; the script must pass a matching pair.
    const int32_t side = args.Get(0).AsInt();
    const MonsterRef monster = Named(args, context, 1);
    // Every text but "short" means the long distance.
    const bool shortMove = args.GetText(2) == "short";
    if (!monster || !monster->GetSceneNodeRef()) return;
    float distance =
        ConstantOf(shortMove ? ConstantId::ShortMoveDistance : ConstantId::LongMoveDistance).GetFloat();
    // With a distance of 2 the player's side goes +2 forward and -2 back, the other side -2
    // forward and +2 back.
    if ((side == SkirmishStateMachine::kPlayerSide) != forward) distance = -distance;
    // The move runs on after this call and may end when the fight is already gone, so the callback
    // holds only the weak handle and locks it first.
    const std::weak_ptr<SkirmishStateMachine*> self = machine.GetSelf();
    auto arrived = std::make_shared<AnimatedMoveAnimator::EndCallback>([self](int32_t key) {
        if (const std::shared_ptr<SkirmishStateMachine*> alive = self.lock()) (*alive)->OnMoveInPlace(key);
    });
    monster->GetSceneNodeRef()->addAnimator(GAME_NEW AnimatedMoveAnimator(
        std::make_shared<CharacterJumper>(monster), lumora::core::vector3df(distance, 0.0f, 0.0f), arrived));
}

void MoveForward(ScriptArgs& args, ScriptResult&, void* context) {
    Move(args, context, true);
}

void MoveBack(ScriptArgs& args, ScriptResult&, void* context) {
    Move(args, context, false);
}

void SkirmishShowHardCurrencyStore(ScriptArgs&, ScriptResult&, void*) {
    std::string& message = CombatStateMachine::StoreMessage();
    // The message is a reference to the shared text, so the command has to be posted before it is
    // cleared.
    PostCommand(uicommand::OpenHardCashShop{true, kSkirmishHardCurrencyTab, message});
    message.clear();
}

void SkirmishHideHardCurrencyStore(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::CloseHardCashShop{});
}

// A pickup of the whole amount at the named monster, for the current game mode's pickups.
void SpawnReward(ScriptArgs& args, void* context, RewardKind kind) {
    const MonsterRef target = Named(args, context);
    const int32_t amount = args.Get(1).AsInt();
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    // Amounts below 1 must stop here: the conversion to unsigned would turn -1 into 4294967295.
    if (!target || !mode || amount < 1) return;
    PickupObjectManager* pickups = &mode->GetPickups();
    // The two rewards are different classes, so each is wrapped in RewardPtr to give both branches
    // one type.
    const RewardPtr reward = kind == RewardKind::Experience
                                 ? RewardPtr(GAME_NEW XpReward(pickups, uint32_t(amount), false))
                                 : RewardPtr(GAME_NEW SoftCurrencyReward(pickups, uint32_t(amount)));
    reward->SpawnAtTarget(target);
}

void SpawnXp(ScriptArgs& args, ScriptResult&, void* context) {
    SpawnReward(args, context, RewardKind::Experience);
}

void SpawnSoftCurrency(ScriptArgs& args, ScriptResult&, void* context) {
    SpawnReward(args, context, RewardKind::SoftCurrency);
}

void EndSkirmish(ScriptArgs&, ScriptResult&, void* context) {
    SkirmishMachineOf(context).SetEnded();
}

void PlayFx(ScriptArgs& args, ScriptResult&, void* context) {
    const MonsterRef monster = Named(args, context);
    WorldEffects* effects = RunningGameEffects();
    // Spawns at the monster's own node, where ApplyImpactFx uses a named child.
    if (monster && monster->GetSceneNodeRef() && effects)
        effects->SpawnAtNode(args.GetText(1), monster->GetSceneNodeRef());
}

void FireTutorialEvent(ScriptArgs&, ScriptResult&, void*) {
    RequirementEvent(kTutorialFightRequirement).Send();
}

void EnablePowerup(ScriptArgs& args, ScriptResult&, void* context) {
    // The first argument is the powerup's number, the second whether it can be used; the owner
    // keeps this for the battle, not for this fight.
    SkirmishMachineOf(context).GetOwner()->SetPowerupAvailable(args.Get(0).AsInt(), args.Get(1).AsBool());
}

void GetElementBonusMultiplier(ScriptArgs& args, ScriptResult& result, void*) {
    GameServices* game = GameServices::Get();
    const int32_t attacker = args.Get(0).AsInt();
    const int32_t defender = args.Get(1).AsInt();
    // The order matters: attacker's element first, then the defender's. Without a running game the
    // multiplier is 0.
    result.AddNumber(game ? game->GetElementTable().GetMultiplier(attacker, defender) : 0.0f);
}

void RemoveDeadMonster(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishMachineOf(context).CallMedic(Named(args, context));
}

// The monster lies on the stretcher; with the medic effect on, it shines on the monster and the stretcher.
void AttachMonsterToMedic(ScriptArgs& args, ScriptResult&, void* context) {
    const MonsterRef monster = Named(args, context);
    const SkirmishStateMachine::NodePtr carrier = SkirmishMachineOf(context).CarryOff(monster);
    // No carrier means that nothing was carried off. The monster is used unchecked below, so
    // CarryOff must return none for a missing monster.
    if (!carrier) return;
    if (monster->GetAnimationPlayer()) monster->GetAnimationPlayer()->SetLoop(ANIM_AMBULANCE, false, false);
    // A setting of 0 turns off only the effect; the monster is already on its carrier and in its
    // clip.
    if (ConstantOf(ConstantId::MedicEffectEnabled).GetInt() == 0) return;
    const std::string fx = ConstantOf(ConstantId::MedicEffectFx).GetString();
    // One effect goes to the monster's impact node, a second to the carrier.
    SpawnAtChild(monster, ConstantId::ImpactNodeName, fx);
    if (WorldEffects* effects = RunningGameEffects()) effects->SpawnAtNode(fx, carrier);
}

void ShowMonsterKoFx(ScriptArgs& args, ScriptResult&, void* context) {
    SkirmishStateMachine& machine = SkirmishMachineOf(context);
    const int32_t side = machine.SideOfId(args.GetText(0));
    const MonsterRef monster = machine.GetMonster(side);
    // A false flag only hides the effect that is showing, whichever monster is named. The owner is
    // not told here; ReviveMonster reports the end of a knock-out itself.
    if (!args.Get(1).AsBool()) {
        machine.HideKoFx();
        return;
    }
    if (!monster || !monster->GetSceneNodeRef()) return;
    const auto child = monster->GetSceneNodeRef()->getSceneNodeFromName(
        ConstantOf(ConstantId::HitNodeName).GetString().c_str());
    WorldEffects* effects = RunningGameEffects();
    if (child && effects)
        machine.SetKoFx(effects->SpawnAtNode(ConstantOf(ConstantId::KnockOutFx).GetString(), child));
    // Reached even if the child node or the effects are missing: the knock-out counts without its
    // effect. The first argument is true for the player's side.
    machine.GetOwner()->OnKnockOutChanged(side != SkirmishStateMachine::kEnemySide, true);
}

void PauseGame(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::PauseCombat{});
}

void UnpauseGame(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ResumeCombat{});
}

} // namespace

// Binds every function to this one fight's machine, so each fight needs its own registration.
// API_GetMonster, API_PlayMonsterAnimation and the two store names also exist in other scripts'
// sets with other arguments or effects, so a change here does not reach those.
void RegisterSkirmishApi(ScriptFunctionRegistry& functions, SkirmishStateMachine* machine) {
    functions.Register("API_GetMonster", SkirmishGetMonster, machine);
    functions.Register("API_PlayMonsterAnimation", SkirmishPlayMonsterAnimation, machine);
    functions.Register("API_PlayMonsterAnimationByIndex", PlayMonsterAnimationByIndex, machine);
    functions.Register("API_GetMonsterAnimation", GetMonsterAnimation, machine);
    functions.Register("API_ApplyDamage", ApplyDamage, machine);
    functions.Register("API_ApplyImpactFX", ApplyImpactFx, machine);
    functions.Register("API_ShowFloatingDamage", ShowFloatingDamage, machine);
    functions.Register("API_LaunchProjectile", LaunchProjectile, machine);
    functions.Register("API_EndTurnForMonster", EndTurnForMonster, machine);
    functions.Register("API_ShowCriticalHitButton", ShowCriticalHitButton, machine);
    functions.Register("API_HideCriticalHitButton", CollapseAction, machine);
    functions.Register("API_ShowReviveButton", ShowReviveButton, machine);
    functions.Register("API_HideReviveButton", CollapseAction, machine);
    functions.Register("API_HideHealthBar", HideHealthBar, machine);
    functions.Register("API_ShowHealthBar", ShowHealthBar, machine);
    functions.Register("API_EnoughHardCurrencyToRevive", EnoughHardCurrencyToRevive, machine);
    functions.Register("API_NotEnoughHardCurrencyToRevive", NotEnoughHardCurrencyToRevive, machine);
    functions.Register("API_ReviveMonster", ReviveMonster, machine);
    functions.Register("API_ShowConfirmReviveDialog", ShowConfirmReviveDialog, machine);
    functions.Register("API_HideConfirmReviveDialog", DoNothing, machine);
    functions.Register("API_MoveForward", MoveForward, machine);
    functions.Register("API_MoveBack", MoveBack, machine);
    functions.Register("API_ShowHardCurrencyStore", SkirmishShowHardCurrencyStore, machine);
    functions.Register("API_HideHardCurrencyStore", SkirmishHideHardCurrencyStore, machine);
    functions.Register("API_SpawnXP", SpawnXp, machine);
    functions.Register("API_SpawnSoftCurrency", SpawnSoftCurrency, machine);
    functions.Register("API_EndSkirmish", EndSkirmish, machine);
    functions.Register("API_HideMonster", HideMonster, machine);
    functions.Register("API_PlayFX", PlayFx, machine);
    functions.Register("API_FireTutorialEvent", FireTutorialEvent, machine);
    functions.Register("API_EnablePowerup", EnablePowerup, machine);
    functions.Register("API_GetElementBonusMultiplier", GetElementBonusMultiplier, machine);
    functions.Register("API_RemoveDeadMonster", RemoveDeadMonster, machine);
    functions.Register("API_AttachMonsterToMedic", AttachMonsterToMedic, machine);
    functions.Register("API_ShowMonsterKoFx", ShowMonsterKoFx, machine);
    functions.Register("API_PauseGame", PauseGame, machine);
    functions.Register("API_UnpauseGame", UnpauseGame, machine);
}
