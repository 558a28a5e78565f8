#pragma once

#include "lumora/collada/AnimationBlender.h"
#include "lumora/collada/ISceneNodeAnimator.h"

namespace lumora {
namespace collada {

// Mixes its children's values with one weight per child: the children share the blender's target
// set and fill one stacked buffer, which the tracks combine.
class CSceneNodeAnimatorWeightedBlender : public ISceneNodeAnimator {
public:
    CAnimationSet* getAnimationSet() const override;
    float getAnimationDuration() const override;
    void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) override;
    void notifyTargets(void* argument, CAnimationTargetSet* targets) override;
    using ISceneNodeAnimator::notifyTargets;
    void onAnimate(float dt, CAnimationTargetSet* targets) override;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;
    void getChannelValue(int32_t, float, void*) override {}

    void addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
        blender.addAnimator(animator);
    }

    CAnimationBlender blender;

private:
    // The active children's values stacked in the buffer; non-zero when one failed.
    int evaluateChildren(float dt, CAnimationTargetSet* targets, detail::CBlendingBuffer& stacked);
};

} // namespace collada
} // namespace lumora
