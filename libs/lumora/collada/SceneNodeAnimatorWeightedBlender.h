#pragma once

#include "lumora/collada/SceneNodeAnimatorBlender.h"

namespace lumora {
namespace collada {

// Mixes its children's values with one weight per child: the children share the blender's target
// set and fill one stacked buffer, which the tracks combine.
class CSceneNodeAnimatorWeightedBlender : public CSceneNodeAnimatorBlender {
public:
    CAnimationSet* getAnimationSet() const override;
    float getAnimationDuration() const override;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;

private:
    // The active children's values stacked in the buffer; non-zero when one failed.
    int evaluateChildren(float dt, CAnimationTargetSet* targets, detail::CBlendingBuffer& stacked);
};

} // namespace collada
} // namespace lumora
