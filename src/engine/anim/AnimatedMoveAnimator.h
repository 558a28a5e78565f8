#pragma once

#include "engine/anim/GameAnimator.h"

#include <cstdint>
#include <functional>
#include <memory>

// What the animated move needs of the character it moves. The character instance answers it with its
// scene node and its animation controller (the controller's recorded animation length and its
// timeline's current time), and plays the jump key locked on its animation player.
class JumpingCharacter {
public:
    // Called with the key of the clip that ended; true releases the lock.
    using ClipEndHandler = std::function<bool(int32_t key)>;

    virtual ~JumpingCharacter() = default;
    virtual lumora::scene::ISceneNode* GetSceneNode() const = 0;
    // The length of the current animation and the current time of its timeline, in milliseconds.
    virtual float GetAnimationLength() const = 0;
    virtual float GetAnimationTime() const = 0;
    virtual void PlayJumpLocked(ClipEndHandler onClipEnd) = 0;
};

// Slides a character by an offset in step with its jump clip, and leaves it on the target when the
// clip ends.
class AnimatedMoveAnimator : public GameAnimator {
public:
    // Called with the jump key after the arrival.
    using EndCallback = std::function<void(int32_t key)>;

    AnimatedMoveAnimator(std::shared_ptr<JumpingCharacter> character, const lumora::core::vector3df& offset,
                         std::shared_ptr<EndCallback> onArrived);

    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    bool OnClipEnd(int32_t key);

    std::shared_ptr<JumpingCharacter> character_;
    lumora::core::vector3df start_;
    lumora::core::vector3df target_;
    lumora::core::vector3df direction_;
    float length_;
    bool finished_ = false;
    int32_t jumpKey_ = 0;
    std::shared_ptr<EndCallback> onArrived_;
    float lastTime_ = 0.0f;
    // The handler's way back here; it expires with the animator.
    std::shared_ptr<AnimatedMoveAnimator*> self_;
};
