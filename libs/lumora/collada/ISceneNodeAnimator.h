#pragma once

#include "lumora/collada/AnimationTargetSet.h"
#include "lumora/collada/BlendingBuffer.h"
#include "lumora/scene/IEventsManager.h"
#include "lumora/scene/ISceneNodeAnimator.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace collada {

// Base of every animator that plays animation sets onto the targets of a node: the target set it
// binds when attached, how keys are interpolated, the clip's duration and the events callback. The
// evaluations take the target set as an argument, so blending animators hand theirs to children.
class ISceneNodeAnimator : public scene::ISceneNodeAnimator {
public:
    enum EInterpolationMode : int32_t { EIM_LINEAR = 0, EIM_NONE = 1, EIM_NEAREST = 3 };

    // Without a target set (never attached) nothing is animated.
    void animateNode(scene::ISceneNode* node, uint32_t timeMs) override;
    // Advances the time without animating.
    void updateTime(uint32_t timeMs) override { advanceTime(static_cast<float>(timeMs)); }
    boost::intrusive_ptr<scene::ISceneNodeAnimator> createClone() override { return nullptr; }
    // Attaching binds a new target set; detaching notifies the targets.
    void onAttach(scene::ISceneNode* node) override { setTarget(node); }
    void onDetach(scene::ISceneNode* node) override { notifyTargets(node); }

    void advanceTime(float dt);
    void setTarget(scene::ISceneNode* node);
    void notifyTargets(void* argument) { notifyTargets(argument, targetSet_.get()); }
    virtual float getAnimationDuration() const { return clipDuration_; }

    virtual CAnimationSet* getAnimationSet() const = 0;
    virtual void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) {}
    virtual void notifyTargets(void* argument, CAnimationTargetSet* targets) {}
    virtual void onAnimate(float dt, CAnimationTargetSet* targets) = 0;
    // Non-zero when the values could not be had.
    virtual int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) = 0;
    virtual void animateTargets(float dt, CAnimationTargetSet* targets) = 0;
    virtual void getChannelValue(int32_t channel, float time, void* out) = 0;
    // The values at a time of the animator's own clip without moving its timeline; non-zero on failure.
    virtual int evaluateChannelsToBuffer(float time, CAnimationTargetSet* targets, const SBufferSlot& slot) {
        return 1;
    }

    CAnimationTargetSet* getTargetSet() const { return targetSet_.get(); }
    void setInterpolationMode(int32_t mode) { interpolationMode_ = mode; }
    int32_t getInterpolationMode() const { return interpolationMode_; }

protected:
    void setTargetSet(CAnimationTargetSet* targets) { targetSet_ = targets; }

    boost::intrusive_ptr<CAnimationTargetSet> targetSet_;
    int32_t interpolationMode_ = EIM_LINEAR;
    float clipDuration_ = 0.0f;
    boost::intrusive_ptr<scene::IEventsManager> eventsManager_;
    scene::AnimationEventsCallback eventsCallback_ = nullptr;
    void* eventsUserData_ = nullptr;
};

} // namespace collada
} // namespace lumora
