#pragma once

#include "lumora/collada/BlendingBuffer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace collada {

class ISceneNodeAnimator;

// The children and weights of a blending animator and the mixing of their values: weights above
// FLT_EPSILON are packed (and normalised unless additive), zero and one active child take shortcuts,
// and stacked child values are combined channel by channel in one track call over all children.
class CAnimationBlender {
public:
    enum EShortcut : int32_t { ES_DONE = 0, ES_BLEND = 1 };

    // Packs the active weights into activeWeights and normalises them unless additive.
    void prepareWeights();
    void normalizeActiveWeights();
    // Zero active children: logged, nothing animated; one: that child runs alone. ES_BLEND otherwise.
    int animateSingle(float dt, CAnimationTargetSet* targets);
    int animateSingleToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot, int& failed);
    // Combines the n stacked values of each listed channel.
    void blendToBuffer(const detail::CBlendingBuffer& stacked, const float* weights, const SBufferSlot& slot,
                       CAnimationTargetSet& targets) const;
    void blendToTargets(const detail::CBlendingBuffer& stacked, const float* weights,
                        CAnimationTargetSet& targets) const;
    void blendChannel(int32_t channel, const void* values, const float* weights, int32_t count, void* out,
                      CAnimationTargetSet& targets) const;
    void blendChannelToTarget(int32_t channel, const void* values, const float* weights, int32_t count,
                              CAnimationTargetSet& targets) const;
    void applyChannelValue(int32_t channel, const void* value, CAnimationTargetSet& targets) const;

    // Appends a child with weight 0.
    void addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    // Sets a weight, keeping activeCount.
    void setWeight(size_t index, float weight);
    static bool isActive(float weight);

    std::vector<float> weights;
    std::vector<float> activeWeights;
    std::vector<boost::intrusive_ptr<ISceneNodeAnimator>> animators;
    int32_t activeCount = 0;
    int32_t additive = 0;
};

} // namespace collada
} // namespace lumora
