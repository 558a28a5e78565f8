#pragma once

#include "lumora/collada/SceneNodeAnimatorWeightedBlender.h"

#include <vector>

namespace lumora {
namespace collada {

// One factor per channel of the second child's weight.
class CTrackBlendWeights : public IReferenceCounted {
public:
    std::vector<float> values;
};

// Blends exactly two children with a weight pair whose second weight a per-channel factor scales; a
// channel only one child drives is evaluated by that child alone. Channel masks installed on the
// shared target set around each child's evaluation keep children away from channels they do not drive.
class CSceneNodeAnimatorTrackBlender : public CSceneNodeAnimatorWeightedBlender {
public:
    void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) override;
    void notifyTargets(void* argument, CAnimationTargetSet* targets) override;
    using ISceneNodeAnimator::notifyTargets;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;

    // Absent or short: factor 1.
    void setTrackWeights(const boost::intrusive_ptr<CTrackBlendWeights>& weights) { trackWeights = weights; }

    boost::intrusive_ptr<CTrackBlendWeights> trackWeights;
    boost::intrusive_ptr<detail::CHeapFilter> workMask;
    boost::intrusive_ptr<detail::CHeapFilter> firstMask;
    boost::intrusive_ptr<detail::CHeapFilter> secondMask;

private:
    // Both operations; output null applies onto the targets.
    int run(float dt, CAnimationTargetSet* targets, const SBufferSlot* output);
    float factor(int32_t channel) const;
    void makeMasks(CAnimationTargetSet& targets);
};

} // namespace collada
} // namespace lumora
