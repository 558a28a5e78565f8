/*
 * Runs the care actions of a monster as one shared sequence, varied by a Style and a few hooks.
 * Attaching rebuilds the rewards and payments; Start spawns the prop, plays the animation and sets
 * the countdown to the clip's length. When the countdown inherited from Behaviour ends, Finish
 * removes the prop, sends the requirement events and passes on to the need's own Finish. The
 * subclasses supply their Style and override hooks just where they differ, for example to duck the
 * music or set up the touch follower.
 */
#include "game/behaviors/CareActionBehaviours.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/memory/GameNew.h"
#include "core/scripting/ScriptNumbers.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveableObject.h"
#include "game/behaviors/TouchFollower.h"
#include "game/data/GameplayState.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"

namespace {

// Sound keys of a prop's item template.
constexpr int32_t kItemStartSound = 8;
constexpr int32_t kItemEndSound = 9;
constexpr float kCareActionAnimationSpeed = 1.0f;
constexpr float kMsPerSecond = 1000.0f;

// Only the address of this function is taken at registration, so no action is constructed, and no
// constant read, before one is asked for.
template <typename Action> SaveableObject* create() {
    return GAME_NEW Action;
}

// Each action is registered under the same string its GetName returns. A new action needs its own
// line here to be creatable by name.
const ClassRegistration adultFun(AdultFunActionBehaviour::kClassName, create<AdultFunActionBehaviour>);
const ClassRegistration babyFun(BabyFunActionBehaviour::kClassName, create<BabyFunActionBehaviour>);
const ClassRegistration clean(CleanActionBehaviour::kClassName, create<CleanActionBehaviour>);
const ClassRegistration eat(EatActionBehaviour::kClassName, create<EatActionBehaviour>);
const ClassRegistration training(TrainingActionBehaviour::kClassName, create<TrainingActionBehaviour>);

// Null when the services or the audio are absent; the callers test for it and then leave the music
// alone.
MusicPlayer* musicPlayer() {
    GameServices* game = GameServices::Get();
    GameAudio* audio = game ? game->GetGameAudio() : nullptr;
    return audio ? &audio->GetMusicPlayer() : nullptr;
}

TouchFollower* touchFollower() {
    GameServices* game = GameServices::Get();
    GameplayState* mode = game ? game->GetGameplayState() : nullptr;
    return mode ? mode->GetTouchFollower() : nullptr;
}

} // namespace

// The need's name is looked up during construction, so the constants table has to be filled before
// an action is made.
CareActionBehaviour::CareActionBehaviour(ConstantId needId, const Style& style)
    : NeedBehaviour(ConstantsTable::GetInstance().Get(needId).GetString()), style_(style) {}

void CareActionBehaviour::OnAttach() {
    NeedBehaviour::OnAttach();
    // The same object can be attached more than once; without clearing, each attach would add the
    // template's rewards to the earlier ones.
    ClearRewards();
    BuildTemplateRewards();
    BuildPayments();
    if (MonsterInstance* owner = GetOwner()) owner->SetPickable(true);
    ShowNeedIcon();
}

void CareActionBehaviour::Start() {
    NeedBehaviour::Start();
    MonsterInstance* owner = GetOwner();
    if (!owner) return;
    // Called while the new prop does not exist yet, which lets an action clear the monster first.
    BeforeProp();
    prop_ = SpawnItemProp(style_.propLayer, owner);
    // A missing prop does not stop the action: the animation, the timer and the start event still
    // follow.
    if (prop_) {
        if (style_.propSounds) PostPropSound(kItemStartSound);
        if (style_.propFirstClip && prop_->GetAnimationPlayer()) prop_->GetAnimationPlayer()->SelectClip(0);
        OnPropSpawned();
    }
    if (const std::shared_ptr<AnimationPlayer> player = owner->GetAnimationPlayer()) {
        player->Play(style_.animation, style_.locked, kCareActionAnimationSpeed);
        // The clip length is in milliseconds and the timer in seconds: a clip of 2500 gives a
        // duration of 2.5. Without an animation player the earlier duration stays.
        SetDuration(player->GetCurrentClipLength() / kMsPerSecond);
    }
    // Has to follow SetDuration, since the remaining time still comes from the duration known at
    // the attach.
    ResetTimer();
    Track();
    AfterStart();
    if (owner->GetSceneNode()) {
        const lumora::core::vector3df at = owner->GetSceneNode()->getAbsolutePosition();
        core::audio::AudioEvent(StartEvent()).PostAt(at.X, at.Y, at.Z);
    }
}

void CareActionBehaviour::Track() {
    MonsterInstance* owner = GetOwner();
    GameServices* game = GameServices::Get();
    const ShopItem* item = game && game->GetShop() ? game->GetShop()->FindItem(GetItemId()) : nullptr;
    if (!item || !owner || !owner->GetTemplate()) return;
    // A divisor of 0 in the constants makes the factor NaN or infinite: truncated as the device did.
    const float factor = owner->GetTemplate()->GetPriceFactor();
    // Prices are reported as this monster pays them: a soft price of 200 at a factor of 0.5 is
    // sent as 100.
    TrackingEvents::TrackCareAction(int32_t(owner->GetTemplate()->GetTrackingId()),
                                    int32_t(owner->GetEvolutionLevel()), item->GetId(),
                                    SaturatingInt(float(item->GetSoftPrice()) * factor),
                                    SaturatingInt(float(item->GetHardPrice()) * factor));
}

// Played at the monster's node rather than the prop's, so the end sound still has a position once
// the prop is out of the scene.
void CareActionBehaviour::PostPropSound(int32_t key) {
    MonsterInstance* owner = GetOwner();
    if (!prop_ || !owner || !owner->GetSceneNode()) return;
    const lumora::core::vector3df at = owner->GetSceneNode()->getAbsolutePosition();
    prop_->GetSoundEvent(key).PostAt(at.X, at.Y, at.Z);
}

// Clearing the pointer makes a second call do nothing, and Finish then plays no end sound.
void CareActionBehaviour::DropProp() {
    if (!prop_) return;
    RemoveItemProp(prop_);
    prop_.reset();
}

void CareActionBehaviour::Finish(int32_t result) {
    MonsterInstance* owner = GetOwner();
    // An aborted action skips this whole block: no end sound, no OnCompleted and no requirement
    // events.
    if (result == Finished && owner) {
        // The prop stays held so that its end sound can still be read.
        RemoveItemProp(prop_);
        if (const std::shared_ptr<AnimationPlayer> player = owner->GetAnimationPlayer())
            player->SetLoop(ANIM_IDLE, false, true);
        if (style_.propSounds) PostPropSound(kItemEndSound);
        OnCompleted();
        const std::string monster = owner->GetTemplate() ? owner->GetTemplate()->GetName() : std::string();
        const NeedInstancePtr& need = GetNeed();
        // A missing need or template gives an empty name; the event is sent all the same.
        const std::string needClass =
            need && need->GetTemplate() ? need->GetTemplate()->GetNeedSelectClass() : std::string();
        RequirementEvent(kCareDoneRequirement, monster, needClass).Send();
        const boost::intrusive_ptr<ItemInstance>& habitat = owner->GetHabitat();
        // Sent in addition to the first event, and only for a monster whose habitat has a
        // template. Of the five actions, only the baby's fun turns it off.
        if (style_.habitatRequirement && habitat && habitat->GetTemplate())
            RequirementEvent(kCareInHabitatRequirement, monster, habitat->GetTemplate()->GetName()).Send();
    }
    // OnFinishing runs for every result, which makes it the place to undo what AfterStart did. The
    // base call stays last because Behaviour::Finish ends by leaving the owner.
    OnFinishing();
    NeedBehaviour::Finish(result);
}

void CareActionBehaviour::FocusShopItem() {
    PostCommand(uicommand::SetShopFocusItem{ConstantsTable::GetInstance().Get(FocusItem()).GetString()});
}

// The braces fill Style by position, here and in the other constructors: animation, locked, layer,
// prop sounds, first clip, start event, habitat requirement, focus item. A field inserted in the
// middle would shift the values after it.
AdultFunActionBehaviour::AdultFunActionBehaviour()
    : CareActionBehaviour(ConstantId::AdultFunNeedId,
                          {ANIM_DANCE, true, kPropLayer, true, false, "EVT_MONSTER_ANIM_FUN", true,
                           ConstantId::AdultFunShopItem}) {}

// Undone in OnFinishing and not in OnCompleted, so an aborted dance brings the music back too.
void AdultFunActionBehaviour::AfterStart() {
    if (MusicPlayer* music = musicPlayer()) music->Duck();
}

void AdultFunActionBehaviour::OnFinishing() {
    if (MusicPlayer* music = musicPlayer()) music->Unduck();
}

BabyFunActionBehaviour::BabyFunActionBehaviour()
    : CareActionBehaviour(ConstantId::BabyFunNeedId,
                          {ANIM_TRAMPOLINE, false, kPropLayer, false, true, "EVT_BABY_ANIM_FUN", false,
                           ConstantId::BabyFunShopItem}) {}

// Detaches what the carrier holds before the action's prop is spawned; OnCompleted attaches it
// again after Finish has removed that prop.
void BabyFunActionBehaviour::BeforeProp() {
    MonsterProps* props = MonsterScene::Current().props;
    if (MonsterInstance* owner = GetOwner(); owner && props) props->DetachFromCarrier(owner);
}

void BabyFunActionBehaviour::OnCompleted() {
    MonsterProps* props = MonsterScene::Current().props;
    if (MonsterInstance* owner = GetOwner(); owner && props) props->AttachToCarrier(owner);
}

CleanActionBehaviour::CleanActionBehaviour()
    : CareActionBehaviour(ConstantId::CleanNeedId,
                          {ANIM_WASH, true, kWashPropLayer, false, false, "EVT_MONSTER_ANIM_WASH", true,
                           ConstantId::CleanShopItem}) {
    // Adds 0x400 to the bits set by the base constructors, such as 0x8 from Behaviour.
    AddType(BT_TOUCH_DRIVEN);
}

// Start calls this only with a prop in hand, so GetProp needs no null test; the prop's scene node
// does. Without an active camera the distance is 0.
void CleanActionBehaviour::OnPropSpawned() {
    TouchFollower* follower = touchFollower();
    MonsterInstance* owner = GetOwner();
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    lumora::scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    if (!follower || !owner || !owner->GetSceneNode() || !GetProp()->GetSceneNode()) return;
    const float distance =
        camera ? camera->getAbsolutePosition().getDistanceFrom(owner->GetSceneNode()->getAbsolutePosition())
               : 0.0f;
    follower->Configure(GetProp()->GetSceneNode(), std::string(), distance);
    // Setting the follower up and letting it run are separate steps, and this class does only the
    // first.
    follower->SetEnabled(false);
}

// The follower was given the prop's node, so it is reset once Finish has removed the prop.
void CleanActionBehaviour::OnCompleted() {
    if (TouchFollower* follower = touchFollower()) follower->Reset();
}

// StartEvent and FocusItem are overridden below, so the event and shop item given here are not the
// ones used.
EatActionBehaviour::EatActionBehaviour()
    : CareActionBehaviour(ConstantId::EatNeedId,
                          {ANIM_EAT, true, kPropLayer, true, true, "EVT_MONSTER_ANIM_EAT", true,
                           ConstantId::AdultFoodShopItem}) {}

// The baby sound covers BABY and any lower level. Without an owner the adult sound is chosen,
// whereas FocusItem falls back to the baby food.
const char* EatActionBehaviour::StartEvent() const {
    const MonsterInstance* owner = GetOwner();
    return owner && owner->GetEvolutionLevel() <= MonsterTemplate::BABY ? "EVT_BABY_ANIM_EAT"
                                                                        : "EVT_MONSTER_ANIM_EAT";
}

ConstantId EatActionBehaviour::FocusItem() const {
    const MonsterInstance* owner = GetOwner();
    return owner && owner->GetEvolutionLevel() > MonsterTemplate::BABY ? ConstantId::AdultFoodShopItem
                                                                       : ConstantId::BabyFoodShopItem;
}

// Overrides no hook: everything particular to training is in these values, with the prop's first
// clip played and its sounds left out.
TrainingActionBehaviour::TrainingActionBehaviour()
    : CareActionBehaviour(ConstantId::TrainingNeedId,
                          {ANIM_TRAINING, true, kPropLayer, false, true, "EVT_MONSTER_ANIM_TRAIN", true,
                           ConstantId::TrainingShopItem}) {}
