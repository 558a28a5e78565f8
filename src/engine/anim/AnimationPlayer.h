#pragma once

#include "engine/anim/AnimationController.h"

#include <memory>

// The handle through which a character or an item plays its model's animations; every operation goes
// to the controller, which the owner adds to the model's root node as its animator.
class AnimationPlayer {
public:
    explicit AnimationPlayer(const AnimationControllerPtr& controller) : controller_(controller) {}

    const AnimationControllerPtr& GetController() const { return controller_; }

    void Play(int32_t key, bool lock, float speed) { controller_->Play(key, lock, speed); }
    void PlayLocked(int32_t key, const std::shared_ptr<AnimationEndCallback>& callback) {
        controller_->PlayLocked(key, callback);
    }
    void PlayOnce(int32_t key, bool lock, const std::shared_ptr<AnimationEndCallback>& callback) {
        controller_->PlayOnce(key, lock, callback);
    }
    void PlayClip(int32_t index, const std::string& clip,
                  const std::shared_ptr<AnimationEndCallback>& callback) {
        controller_->PlayClip(index, clip, callback);
    }
    // The animation of the set by index as it stands, locked, without a clip name or a callback.
    void SelectClip(int32_t index) { controller_->PlayClip(index, std::string(), nullptr); }
    void SetLoop(int32_t key, bool doNotInterrupt, bool resumeLoop) {
        controller_->SetLoop(key, doNotInterrupt, resumeLoop);
    }
    void SetEventCallback(AnimationController::EventFunction function, GameObject3D* object) {
        controller_->SetEventCallback(function, object);
    }
    void SetTimelineLooping(bool looping) { controller_->SetTimelineLooping(looping); }
    int32_t GetCurrentKey() const { return controller_->GetCurrentKey(); }
    bool IsPlayingOnce() const { return controller_->IsPlayingOnce(); }
    // Milliseconds of the clip now playing.
    float GetCurrentClipLength() const { return controller_->GetCurrentClipLength(); }
    std::shared_ptr<AttackDescriptor> PickChoice(int32_t key) const { return controller_->PickChoice(key); }

private:
    AnimationControllerPtr controller_;
};
