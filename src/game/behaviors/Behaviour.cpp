#include "game/behaviors/Behaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/save/SaveArchive.h"
#include "game/economy/Payments.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterInstance.h"

#include <algorithm>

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
    archive.WriteBool(paused_).WriteInt(state_).WriteFloat(remaining_).WriteFloat(duration_);
}

void Behaviour::Load(SaveArchive& archive) {
    archive.ReadBool(paused_).ReadInt(state_).ReadFloat(remaining_).ReadFloat(duration_);
}

bool Behaviour::SetState(int32_t state) {
    if (state == InProgress) {
        for (const PaymentPtr& cost : startCosts_)
            if (!cost->CanAfford()) {
                OnStartRefused();
                return false;
            }
        PayStartCosts();
    }
    const int32_t old = state_;
    state_ = state;
    if (state == Aborted) {
        Finish(Aborted);
    } else if (state == Finished) {
        if (old != InProgress) {
            state_ = InProgress;
            Start();
            return true;
        }
        Finish(Finished);
        if (Game* game = Game::GetInstance()) game->SaveGame(false, false);
    } else if (state == InProgress) {
        Start();
    }
    return true;
}

bool Behaviour::StartIfWaiting() {
    if (state_ == WaitingToBegin) SetState(InProgress);
    return true;
}

bool Behaviour::StartOnTouch() {
    if (startsOnTouch_ && state_ == WaitingToBegin) SetState(InProgress);
    return true;
}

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
    if (!rewards_.empty() && owner && owner->GetSceneNodeRef()) {
        FxInstanceManager* effects = FxInstanceManager::GetInstance();
        if (!effects) effects = FxInstanceManager::Create();
        const std::string fx = ConstantsTable::GetInstance().Get(ConstantId::RewardFx).GetString();
        if (effects) effects->SpawnAtNode(fx, owner->GetSceneNodeRef());
    }
    const Reward::Target target(owner);
    for (const RewardPtr& reward : rewards_)
        reward->SpawnAtTarget(target);
    OnRewardsGranted();
}

void Behaviour::Finish(int32_t result) {
    if (result == Aborted) remaining_ = duration_;
    if (result == Finished) GrantRewards();
    RemoveFromOwner();
}

void Behaviour::Update(float seconds) {
    if (CharacterInstance* owner = CharacterComponent::GetOwner()) owner->ShowWidget(true);
    if (state_ != InProgress || paused_ || remaining_ < 0.0f) return;
    remaining_ = std::max(0.0f, remaining_ - seconds);
    OnTick(seconds);
    if (remaining_ <= 0.0f) SetState(Finished);
}

void Behaviour::OnAttach() {
    remaining_ = duration_;
    MonsterInstance* owner = GetOwner();
    if (!owner) return;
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
    if (!owner) return;
    owner->GetItemChosenListeners().Erase(itemChosenListener_);
    owner->GetAbortListeners().Erase(abortListener_);
    owner->GetTouchListeners().Erase(touchListener_);
}
