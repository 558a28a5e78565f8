#include "lumora/collada/AnimationBlender.h"

#include "lumora/collada/ISceneNodeAnimator.h"
#include "lumora/core/Printer.h"

#include <algorithm>
#include <cfloat>

namespace lumora {
namespace collada {
namespace {

constexpr int kErrorLevel = 3;
constexpr const char* kNoWeightMessage = "[LUMORA] - Animation Blender - All blending weigths all null";
// The largest value a track writes, for values passed to blend functions.
constexpr size_t kLargestValue = 64;

} // namespace

bool CAnimationBlender::isActive(float weight) {
    return weight > FLT_EPSILON;
}

void CAnimationBlender::addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
    animators.push_back(animator);
    weights.push_back(0.0f);
    activeWeights.resize(animators.size(), 0.0f);
}

void CAnimationBlender::setWeight(size_t index, float weight) {
    if (index >= weights.size()) return;
    activeCount += (isActive(weight) ? 1 : 0) - (isActive(weights[index]) ? 1 : 0);
    weights[index] = weight;
}

void CAnimationBlender::prepareWeights() {
    size_t packed = 0;
    for (float weight : weights)
        if (isActive(weight) && packed < activeWeights.size()) activeWeights[packed++] = weight;
    if (!additive) normalizeActiveWeights();
}

void CAnimationBlender::normalizeActiveWeights() {
    float sum = 0.0f;
    const size_t count = std::min(static_cast<size_t>(std::max(activeCount, 0)), activeWeights.size());
    for (size_t i = 0; i < count; ++i)
        sum += activeWeights[i];
    if (sum != 0.0f) {
        for (size_t i = 0; i < count; ++i)
            activeWeights[i] /= sum;
    } else if (!weights.empty() && !activeWeights.empty()) {
        activeWeights[0] = 1.0f;
    }
}

int CAnimationBlender::animateSingle(float dt, CAnimationTargetSet* targets) {
    if (activeCount == 0) {
        os::Printer::log(kNoWeightMessage, kErrorLevel);
        return ES_DONE;
    }
    if (activeCount != 1) return ES_BLEND;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] != 0.0f) {
            animators[i]->animateTargets(dt, targets);
            break;
        }
    return ES_DONE;
}

int CAnimationBlender::animateSingleToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot,
                                             int& failed) {
    if (activeCount == 0) {
        os::Printer::log(kNoWeightMessage, kErrorLevel);
        failed = 1;
        return ES_DONE;
    }
    if (activeCount != 1) return ES_BLEND;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] != 0.0f) {
            failed = animators[i]->animateToBuffer(dt, targets, slot);
            break;
        }
    return ES_DONE;
}

void CAnimationBlender::blendChannel(int32_t channel, const void* values, const float* weights_,
                                     int32_t count, void* out, CAnimationTargetSet& targets) const {
    const CAnimationTrackEx* track = targets.animationSet->getTrack(channel);
    if (additive)
        track->getAdditiveValue(values, weights_, count, out);
    else
        track->getBlendedValue(values, weights_, count, out);
}

void CAnimationBlender::blendChannelToTarget(int32_t channel, const void* values, const float* weights_,
                                             int32_t count, CAnimationTargetSet& targets) const {
    const IAnimationBlendProvider* provider = targets.blendProvider.get();
    const CAnimationTrackEx* track = targets.animationSet->getTrack(channel);
    void* target = targets.getTarget(channel);
    if (provider && provider->getFunction(channel)) {
        alignas(16) uint8_t value[kLargestValue];
        blendChannel(channel, values, weights_, count, value, targets);
        provider->getFunction(channel)(track, target, targets.getInfo(channel),
                                       provider->getParameter(channel), value, provider->blendContext);
        return;
    }
    if (additive)
        track->applyAdditiveValue(values, weights_, count, target, targets.getInfo(channel));
    else
        track->applyBlendedValue(values, weights_, count, target, targets.getInfo(channel));
}

void CAnimationBlender::applyChannelValue(int32_t channel, const void* value,
                                          CAnimationTargetSet& targets) const {
    const IAnimationBlendProvider* provider = targets.blendProvider.get();
    const CAnimationTrackEx* track = targets.animationSet->getTrack(channel);
    void* target = targets.getTarget(channel);
    if (provider && provider->getFunction(channel))
        provider->getFunction(channel)(track, target, targets.getInfo(channel),
                                       provider->getParameter(channel), value, provider->blendContext);
    else
        track->applyValue(value, target, targets.getInfo(channel));
}

void CAnimationBlender::blendToBuffer(const detail::CBlendingBuffer& stacked, const float* weights_,
                                      const SBufferSlot& slot, CAnimationTargetSet& targets) const {
    for (uint16_t p : targets.getCurrentList()) {
        if (!targets.getTarget(p) || !targets.passesFilter(p)) continue;
        blendChannel(p, stacked.values(p), weights_, stacked.getSlotCount(), slot.value(p), targets);
    }
}

void CAnimationBlender::blendToTargets(const detail::CBlendingBuffer& stacked, const float* weights_,
                                       CAnimationTargetSet& targets) const {
    for (uint16_t p : targets.getCurrentList()) {
        if (!targets.getTarget(p) || !targets.passesFilter(p)) continue;
        blendChannelToTarget(p, stacked.values(p), weights_, stacked.getSlotCount(), targets);
    }
}

} // namespace collada
} // namespace lumora
