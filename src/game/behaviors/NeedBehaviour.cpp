/*
 * Carries one need of a monster from attach to finish, adding sounds, status events, payments,
 * rewards and an item prop to the timed behaviour it builds on. Attaching reports the waiting
 * state, Start the running one, and Finish its result before the base class ends the behaviour.
 * Payments and rewards come from the need's template, or the rewards from a shop item when one is
 * set at restore. The need may be missing or lack a template, so the methods that use it check for
 * that first.
 */
#include "game/behaviors/NeedBehaviour.h"

#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/behaviors/NeedStatusEvent.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/data/templates/RewardEntries.h"
#include "game/economy/Payments.h"
#include "game/economy/Rewards.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/modes/PickupObjectManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"

#include <climits>

namespace {

// Null without the game services or a current game mode; the rewards are then built with a null
// pickup manager.
PickupObjectManager* worldPickups() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    return mode ? &mode->GetPickups() : nullptr;
}

// Drops the fraction, so 12.7 gives 12. A float too large for the type may not be cast, and
// float(UINT32_MAX) rounds up to 4294967296, so values from there on are capped. The value must
// not be negative or NaN, which the check in BuildRewards ensures.
uint32_t truncatedAmount(float value) {
    return value >= float(UINT32_MAX) ? UINT32_MAX : uint32_t(value);
}

} // namespace

NeedBehaviour::NeedBehaviour(const std::string& needId) {
    AddType(BT_NEED);
    if (GameServices* game = GameServices::Get())
        need_ = NeedInstance::Create(*game->GetManagers().GetNeedManager(), needId);
}

NeedBehaviour::~NeedBehaviour() = default;

void NeedBehaviour::Save(SaveArchive& archive) const {
    Behaviour::Save(archive);
    // Load reads the two ids in this same order, after the base fields.
    archive.WritePooledString(itemId_).WritePooledString(shopItemId_);
}

void NeedBehaviour::Load(SaveArchive& archive) {
    Behaviour::Load(archive);
    archive.ReadPooledString(itemId_).ReadPooledString(shopItemId_);
}

// Runs after OnAttach when a save is loaded, so a need saved running reports WaitingToBegin first
// and InProgress after it.
void NeedBehaviour::OnRestored() {
    GameServices* game = GameServices::Get();
    // BuildRewards clears the list first, so the shop item's rewards replace those an attach may
    // have built from the template.
    if (!shopItemId_.empty() && game && game->GetShop())
        BuildRewards(game->GetShop()->GetItem(shopItemId_).GetRewards());
    // Its costs were paid when it first started: it only starts again, on the countdown the attach set.
    if (GetState() == InProgress) Start();
}

void NeedBehaviour::OnAttach() {
    Behaviour::OnAttach();
    SendStatus(WaitingToBegin);
}

void NeedBehaviour::Start() {
    Behaviour::Start();
    PostSound(kStartSoundKey);
    // Set before the event goes out, so a receiver that asks IsStarted() during the send already
    // gets true.
    started_ = true;
    SendStatus(InProgress);
    PostCommand(uicommand::CollapseMiniShop{});
}

void NeedBehaviour::ShowNeedIcon() {
    SetWidgetIcon(true, need_ && need_->GetTemplate() ? need_->GetTemplate()->GetIcon() : std::string());
    SetWidgetBarVisible(false);
}

boost::intrusive_ptr<ItemInstance> NeedBehaviour::SpawnItemProp(int32_t layer, MonsterInstance* attachTo) {
    const MonsterScene scene = MonsterScene::Current();
    if (!scene.items || !scene.loader) return nullptr;
    const boost::intrusive_ptr<ItemInstance> prop =
        scene.items->CreateInstance(itemId_, lumora::core::matrix4());
    if (!prop) return nullptr;
    const boost::intrusive_ptr<lumora::scene::ISceneNode> model(
        LoadColladaSceneWithLayers(*scene.loader, prop->GetTemplate()->GetModelPath().c_str(), layer));
    // The item is returned even without a model, so the caller can still hand it to
    // RemoveItemProp, which accepts a prop without a node.
    if (!model) return prop;
    prop->SetSceneNode(model);
    if (attachTo && attachTo->GetSceneNode()) attachTo->GetSceneNode()->addChild(model);
    prop->Refresh();
    return prop;
}

void NeedBehaviour::RemoveItemProp(const boost::intrusive_ptr<ItemInstance>& prop) {
    if (!prop) return;
    if (ItemManager* items = MonsterScene::Current().items) items->RemoveInstance(prop->GetName());
    // The caller's reference keeps the item alive after the manager has dropped it, so its node
    // can still be reached here.
    if (prop->GetSceneNode()) prop->GetSceneNode()->remove();
}

// The sound and the status both read the owner, so they go out before the base class takes over.
// Only Finished plays the sound; an aborted need ends without it.
void NeedBehaviour::Finish(int32_t result) {
    if (result == Finished) PostSound(kCompleteSoundKey);
    SendStatus(result);
    Behaviour::Finish(result);
}

bool NeedBehaviour::PlaySkipSound() {
    PostSound(kSkipSoundKey);
    return true;
}

void NeedBehaviour::SendStatus(int32_t state) {
    game::modes::events::NeedStatusEvent(GetOwner(), need_.get(), state).Send();
}

void NeedBehaviour::PostSound(int32_t key) {
    MonsterInstance* owner = GetOwner();
    // GetPosition reads the scene node unchecked, so a monster without one must be turned away
    // here.
    if (!need_ || !owner || !owner->GetSceneNodeRef()) return;
    const lumora::core::vector3df at = owner->GetPosition();
    need_->GetSoundEvent(key).PostAt(at.X, at.Y, at.Z);
}

// Unlike BuildRewards, this clears nothing before it adds the template's costs.
void NeedBehaviour::BuildPayments() {
    if (!need_ || !need_->GetTemplate()) return;
    for (const CostEntry& cost : need_->GetTemplate()->GetRequirements())
        AddStartCost(CreatePayment(cost));
    for (const CostEntry& cost : need_->GetTemplate()->GetAccelerate())
        AddAccelerateCost(CreatePayment(cost));
}

// Every currency other than CC_HARD is charged as soft currency. The profile is null when there
// are no game services.
Behaviour::PaymentPtr NeedBehaviour::CreatePayment(const CostEntry& cost) {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (cost.GetCurrency() == CC_HARD) return GAME_NEW HardCurrencyPayment(profile, cost.GetAmount());
    return GAME_NEW SoftCurrencyPayment(profile, cost.GetAmount());
}

void NeedBehaviour::BuildTemplateRewards() {
    if (need_ && need_->GetTemplate()) BuildRewards(need_->GetTemplate()->GetRewards());
}

// The habitat counts only if it houses the element of the monster's own template; a missing owner,
// habitat or template gives 0.
int32_t NeedBehaviour::HabitatBonus() const {
    MonsterInstance* owner = GetOwner();
    if (!owner || !owner->GetHabitat() || !owner->GetTemplate()) return 0;
    const std::shared_ptr<ItemTemplate>& habitat = owner->GetHabitat()->GetTemplate();
    return habitat && habitat->HousesElement(owner->GetTemplate()->GetElementType())
               ? habitat->GetHabitatExperienceBonus()
               : 0;
}

void NeedBehaviour::BuildRewards(const std::vector<RewardEntry>& entries) {
    // Calling this again replaces the earlier rewards instead of adding to them.
    ClearRewards();
    const std::string needClass =
        need_ && need_->GetTemplate() ? need_->GetTemplate()->GetNeedSelectClass() : "";
    GameServices* game = GameServices::Get();
    const int32_t decorationBonus =
        game ? game->GetManagers().GetItemManager()->GetDecorationBonus(needClass) : 0;
    const int32_t bonus = decorationBonus + HabitatBonus();
    PickupObjectManager* pickups = worldPickups();
    for (const RewardEntry& entry : entries) {
        // Written as a negated comparison so that NaN is skipped along with 0 and negative values;
        // a plain test for <= 0 would let NaN through to the cast.
        if (!(entry.GetValue() > 0.0f)) continue;
        const uint32_t amount = truncatedAmount(entry.GetValue());
        switch (entry.GetType()) {
        case RET_SOFT_CURRENCY:
            AddReward(GAME_NEW SoftCurrencyReward(pickups, amount));
            break;
        case RET_HARD_CURRENCY:
            AddReward(GAME_NEW HardCurrencyReward(pickups, amount));
            break;
        case RET_XP:
            // The bonus is a reward of its own, added for each experience entry. With an entry of
            // 20.9, a decoration bonus of 5 and a habitat bonus of 3, the player is given one
            // reward of 20 and one of 8.
            AddReward(GAME_NEW XpReward(pickups, amount, false));
            if (bonus > 0) AddReward(GAME_NEW XpReward(pickups, uint32_t(bonus), true)); // no negative amount
            // The requirement counts both parts together, 28 for the 20 and 8 above, under the
            // need's select class.
            RequirementEvent(kNeedExperienceRequirement, needClass, int32_t(amount + uint32_t(bonus))).Send();
            break;
        default:
            break;
        }
    }
}
