#pragma once

#include "lumora/collada/SceneNodeAnimatorBlender.h"

namespace lumora {
namespace collada {

// Plays its children in step: one timeline of its own, and every child sampled at the same fraction
// of its own clip, so children of different lengths stay in phase.
class CSceneNodeAnimatorPhaseBlender : public CSceneNodeAnimatorBlender {
public:
    explicit CSceneNodeAnimatorPhaseBlender(const boost::intrusive_ptr<CAnimationSet>& set);

    CAnimationSet* getAnimationSet() const override { return set_.get(); }
    void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) override;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;

private:
    int run(float dt, CAnimationTargetSet* targets, const SBufferSlot* output);
    // The own phase (time over range end; 0 for an empty range) and a child's time at a phase.
    float phase() const;
    static float childTime(const ISceneNodeAnimator& child, float phase);
    int evaluateChildren(float phase, CAnimationTargetSet& targets, detail::CBlendingBuffer& buffer,
                         int32_t stride, int32_t first);
    void providerChannels(float dt, CAnimationTargetSet& targets, detail::CBlendingBuffer& output);

    boost::intrusive_ptr<CAnimationSet> set_;
    boost::intrusive_ptr<detail::CHeapFilter> ownFilter_;
};

} // namespace collada
} // namespace lumora
