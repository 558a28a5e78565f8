#pragma once

#include "lumora/collada/AnimationBlender.h"
#include "lumora/collada/ISceneNodeAnimator.h"

namespace lumora {
namespace collada {

// What the blending animators share: children held in a blender, bound to the blender's own target
// set and notified with it; the values come from the children, never from a channel of their own.
class CSceneNodeAnimatorBlender : public ISceneNodeAnimator {
public:
    void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) override;
    void notifyTargets(void* argument, CAnimationTargetSet* targets) override;
    using ISceneNodeAnimator::notifyTargets;
    void onAnimate(float dt, CAnimationTargetSet* targets) override;
    void getChannelValue(int32_t, float, void*) override {}

    void addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
        blender.addAnimator(animator);
    }

    CAnimationBlender blender;
};

} // namespace collada
} // namespace lumora
