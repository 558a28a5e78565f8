#include "engine/anim/AnimatedMoveAnimator.h"

AnimatedMoveAnimator::AnimatedMoveAnimator(std::shared_ptr<JumpingCharacter> character,
                                           const lumora::core::vector3df& offset,
                                           std::shared_ptr<EndCallback> onArrived)
    : character_(std::move(character)), start_(character_->GetSceneNode()->getPosition()),
      target_(start_ + offset), direction_(offset), length_(offset.getLength()),
      onArrived_(std::move(onArrived)), self_(std::make_shared<AnimatedMoveAnimator*>(this)) {
    direction_.normalize();
    // The player keeps the handler after the clip ends; once this animator is gone the handler finds
    // nothing and only releases the lock.
    std::weak_ptr<AnimatedMoveAnimator*> self = self_;
    character_->PlayJumpLocked([self](int32_t key) {
        const std::shared_ptr<AnimatedMoveAnimator*> animator = self.lock();
        return !animator || (*animator)->OnClipEnd(key);
    });
}

bool AnimatedMoveAnimator::OnClipEnd(int32_t key) {
    character_->GetSceneNode()->setPosition(target_);
    finished_ = true;
    jumpKey_ = key;
    return true;
}

void AnimatedMoveAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    if (finished_) {
        MarkFinished();
        if (onArrived_ && *onArrived_) (*onArrived_)(jumpKey_);
        return;
    }
    const float length = character_->GetAnimationLength();
    const float time = character_->GetAnimationTime();
    // A timeline that went back leaves the node; an empty clip gives no measure to move by.
    if (time >= lastTime_ && length > 0.0f)
        character_->GetSceneNode()->setPosition(start_ + direction_ * (length_ * (time / length)));
    lastTime_ = time;
}
