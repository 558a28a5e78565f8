/*
 * Drives a timed action on a monster through four states. Events from the owner and the countdown
 * in Update go through SetState, which pays the start costs, calls Start, or calls Finish to hand
 * out rewards and leave the owner. OnAttach rewinds the timer, makes the floating widget and joins
 * three of the owner's listener sets; OnDetach undoes this while the owner can still be reached.
 * Load is the exception that writes the state directly.
 */
#include "game/behaviors/Behaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/log/Check.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "game/data/GameplayState.h"
#include "game/data/ModeId.h"
#include "game/data/WorldEffects.h"
#include "game/economy/Payments.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"

#include <algorithm>

namespace {

// The interaction modes the widget knows.

int32_t interactionMode() {
    // Gives 0 when there are no services or no gameplay state, so callers can compare the mode
    // without null checks.
    GameServices* game = GameServices::Get();
    GameplayState* mode = game ? game->GetGameplayState() : nullptr;
    return mode ? mode->GetActiveInteractionModeId() : 0;
}

const Constant& behaviourConstant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

} // namespace

Behaviour::Behaviour() {
    AddType(BT_TIMED);
}

Behaviour::~Behaviour() = default;

void Behaviour::AddReward(const RewardPtr& reward) {
    rewards_.push_back(reward);
}

void Behaviour::AddStartCost(const PaymentPtr& cost) {
    startCosts_.push_back(cost);
}

void Behaviour::AddAccelerateCost(const PaymentPtr& cost) {
    accelerateCosts_.push_back(cost);
}

void Behaviour::ClearRewards() {
    rewards_.clear();
}

void Behaviour::Save(SaveArchive& archive) const {
    // Load must read these four fields in the same order. Rewards and costs are not written, so
    // whoever rebuilds the behaviour has to supply them again.
    archive.WriteBool(paused_).WriteInt(state_).WriteFloat(remaining_).WriteFloat(duration_);
}

void Behaviour::Load(SaveArchive& archive) {
    // The state goes straight into the field, so restoring a running behaviour neither pays its
    // costs again nor calls Start.
    archive.ReadBool(paused_).ReadInt(state_).ReadFloat(remaining_).ReadFloat(duration_);
}

bool Behaviour::SetState(int32_t state) {
    if (state == InProgress) {
        // Every cost is checked before the first one is paid, so a refusal leaves nothing spent
        // and the state as it was.
        for (const PaymentPtr& cost : startCosts_)
            if (!cost->CanAfford()) {
                OnStartRefused();
                return false;
            }
        PayStartCosts();
    }
    const int32_t old = state_;
    // Stored before Start or Finish runs, so that their overrides already see the new state.
    state_ = state;
    if (state == Aborted) {
        Finish(Aborted);
    } else if (state == Finished) {
        // Completing something that is not running only starts it: from WaitingToBegin (0), a
        // request for Finished (2) stores InProgress (1), takes no costs and gives no rewards. A
        // second request then completes it.
        if (old != InProgress) {
            state_ = InProgress;
            Start();
            return true;
        }
        Finish(Finished);
        // Saved after Finish, when the rewards are handed out and the behaviour has left its
        // owner.
        if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
    } else if (state == InProgress) {
        Start();
    }
    return true;
}

// The result is true even if the start was refused or the state was another one; GetState tells
// what happened.
bool Behaviour::StartIfWaiting() {
    if (state_ == WaitingToBegin) SetState(InProgress);
    return true;
}

bool Behaviour::StartOnTouch() {
    if (startsOnTouch_ && state_ == WaitingToBegin) SetState(InProgress);
    return true;
}

// Pays without checking; SetState does the check beforehand. The payments share one position, the
// owner's node raised by a constant height.
void Behaviour::PayStartCosts() {
    const float height = ConstantsTable::GetInstance().Get(ConstantId::FloatingCostHeight).GetFloat();
    MonsterInstance* owner = GetOwner();
    lumora::core::vector3df at;
    if (owner && owner->GetSceneNodeRef()) at = owner->GetSceneNodeRef()->getAbsolutePosition();
    at.Y += height;
    for (const PaymentPtr& cost : startCosts_)
        cost->Pay(at);
}

void Behaviour::GrantRewards() {
    MonsterInstance* owner = GetOwner();
    // Only the effect depends on having rewards and a scene node. The rewards are spawned and
    // OnRewardsGranted is called either way.
    if (!rewards_.empty() && owner && owner->GetSceneNodeRef()) {
        WorldEffects* effects = MonsterScene::Current().effects;
        const std::string fx = ConstantsTable::GetInstance().Get(ConstantId::RewardFx).GetString();
        if (effects) effects->SpawnAtNode(fx, owner->GetSceneNodeRef());
    }
    const Reward::Target target(owner);
    for (const RewardPtr& reward : rewards_)
        reward->SpawnAtTarget(target);
    OnRewardsGranted();
}

// Leaving the owner comes last, because GrantRewards and the widget calls need the behaviour still
// in place. An abort rewinds the timer, so a later run begins from the full duration.
void Behaviour::Finish(int32_t result) {
    if (result == Aborted) remaining_ = duration_;
    if (result == Finished) GrantRewards();
    SetWidgetBarVisible(false);
    SetWidgetIcon(false);
    RemoveFromOwner();
}

void Behaviour::OnTick(float) {
    // Update refreshed the widget before taking off the frame's time; this second refresh shows
    // the new remaining time.
    RefreshWidgetProgress();
    SetWidgetIcon(false);
}

void Behaviour::Start() {
    SetWidgetIcon(false);
}

void Behaviour::SetWidgetScale(int32_t percent) {
    if (widget_) widget_->SetScale(percent);
}

void Behaviour::SetWidgetOffset(float x, float y, float z) {
    if (widget_) widget_->SetOffset(lumora::core::vector3df(x, y, z));
}

void Behaviour::SetWidgetIcon(bool visible, const std::string& imagePath) {
    if (!widget_) return;
    // An empty path keeps the current image, so calls that just hide the icon can leave it out.
    if (!imagePath.empty()) widget_->SetIconImage(imagePath);
    widget_->SetIconVisible(visible);
}

void Behaviour::SetWidgetBarVisible(bool visible) {
    if (widget_) widget_->SetBarVisible(visible);
}

bool Behaviour::IsWidgetBarVisible() const {
    return widget_ && widget_->IsBarVisible();
}

void Behaviour::RefreshWidgetProgress() {
    if (widget_) widget_->SetProgress(GetProgress());
}

// The two lowest levels take their height from constants, later ones from the monster's template;
// without a template it stays 0. The template's value is used as the y offset, whatever its
// getter's name says.
void Behaviour::PlaceWidget() {
    MonsterInstance* owner = GetOwner();
    if (!widget_ || !owner) return;
    const bool zoom = interactionMode() == kZoomMode;
    float height = 0.0f;
    if (owner->GetEvolutionLevel() == MonsterTemplate::EGG)
        height =
            behaviourConstant(zoom ? ConstantId::ZoomWidgetOffsetLevel0 : ConstantId::CareWidgetOffsetLevel0)
                .GetFloat();
    else if (owner->GetEvolutionLevel() == MonsterTemplate::BABY)
        height =
            behaviourConstant(zoom ? ConstantId::ZoomWidgetOffsetLevel1 : ConstantId::CareWidgetOffsetLevel1)
                .GetFloat();
    else if (owner->GetTemplate())
        height = zoom ? owner->GetTemplate()->GetZoomModeHorizontalOffset()
                      : owner->GetTemplate()->GetCareModeHorizontalOffset();
    SetWidgetOffset(0.0f, height, 0.0f);
}

// The close-up view is not built yet, so no monster is the zoomed one: in the zoom mode the widget
// stays hidden, at the care scale.
void Behaviour::AttachWidget() {
    MonsterInstance* owner = GetOwner();
    if (!widget_ || !owner) return;
    PlaceWidget();
    owner->SetWidget(widget_);
    if (interactionMode() == kCareMode)
        owner->ShowWidget(true);
    else
        owner->SetWidgetHidden(true);
    ApplyWidgetScale();
}

void Behaviour::ApplyWidgetScale() {
    if (MonsterInstance* owner = GetOwner())
        owner->SetWidgetScale(behaviourConstant(ConstantId::WidgetScale).GetInt());
}

void Behaviour::Update(float seconds) {
    RefreshWidgetProgress();
    if (CharacterInstance* owner = CharacterComponent::GetOwner()) owner->ShowWidget(true);
    // A negative remaining time stops the countdown, while 0 passes and completes in this same
    // update.
    if (state_ != InProgress || paused_ || remaining_ < 0.0f) return;
    // Clamped so that a long frame cannot overshoot: 0.05 s left and a 0.1 s frame give 0, not
    // -0.05, and the default progress reads exactly 1.
    remaining_ = std::max(0.0f, remaining_ - seconds);
    OnTick(seconds);
    // Reads the remaining time again after OnTick, so an override that raises it postpones the
    // completion.
    if (remaining_ <= 0.0f) SetState(Finished);
}

void Behaviour::OnAttach() {
    // Replaces any remaining time set before the attach.
    remaining_ = duration_;
    MonsterInstance* owner = GetOwner();
    GAME_CHECK(owner);
    widget_ = GAME_NEW FloatingMonsterWidget();
    AttachWidget();
    // The listeners are kept in members because OnDetach has to erase the very same objects.
    itemChosenListener_ = MakeEventDelegate<MonsterInstance*>(this, &Behaviour::OnItemChosen);
    abortListener_ = MakeEventDelegate<MonsterInstance*>(this, &Behaviour::OnAbortRequested);
    touchListener_ = MakeEventDelegate<const MonsterTouchedEvent&>(this, &Behaviour::OnTouched);
    owner->GetItemChosenListeners().Insert(itemChosenListener_);
    owner->GetAbortListeners().Insert(abortListener_);
    owner->GetTouchListeners().Insert(touchListener_);
}

// Told while the owner is still set.
void Behaviour::OnDetach() {
    MonsterInstance* owner = GetOwner();
    GAME_CHECK(owner);
    // The owner may carry another widget by now; only this behaviour's own is released.
    if (widget_ && owner->GetWidget().get() == widget_.get()) {
        ApplyWidgetScale();
        owner->ReleaseWidget();
    }
    owner->GetItemChosenListeners().Erase(itemChosenListener_);
    owner->GetAbortListeners().Erase(abortListener_);
    owner->GetTouchListeners().Erase(touchListener_);
}
