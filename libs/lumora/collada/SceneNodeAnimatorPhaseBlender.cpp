/*
 * Keeps children of different lengths in step: one timeline gives a phase, each active child is
 * evaluated at that phase of its own range, and the results are blended by weight. The children's
 * timelines supply only their ranges here and are not advanced. A blend provider's motion is
 * sampled around the step and stored per child, before the values are evaluated and blended into a
 * buffer or the targets.
 */
#include "lumora/collada/SceneNodeAnimatorPhaseBlender.h"

#include "lumora/core/EngineFactory.h"
#include "lumora/core/Printer.h"

namespace lumora {
namespace collada {
namespace {

constexpr int kErrorLevel = 3;
constexpr const char* kNoWeightMessage = "[LUMORA] - Animation Blender - All blending weigths all null";
constexpr int32_t kPhasePairSamples = 2;
constexpr int32_t kPhaseWrapSamples = 4;

} // namespace

CSceneNodeAnimatorPhaseBlender::CSceneNodeAnimatorPhaseBlender(const boost::intrusive_ptr<CAnimationSet>& set)
    : set_(set) {
    setTimelineController(CEngineFactory::getInstance()->createTimelineController());
}

void CSceneNodeAnimatorPhaseBlender::setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) {
    // Made from the target set, so the provider path in run stays off until targets have been set.
    if (targets) ownFilter_ = targets->makeFilter();
    CSceneNodeAnimatorBlender::setTargets(node, targets);
}

float CSceneNodeAnimatorPhaseBlender::phase() const {
    const scene::ITimelineController* timeline = getTimelineController().get();
    // An end of 0 gives phase 0 instead of a division by zero; time 0.5 with end 2 gives 0.25.
    const float end = timeline ? timeline->getRangeEnd() : 0.0f;
    return end != 0.0f ? timeline->getTime() / end : 0.0f;
}

float CSceneNodeAnimatorPhaseBlender::childTime(const ISceneNodeAnimator& child, float phase) {
    const scene::ITimelineController* timeline = child.getTimelineController().get();
    if (!timeline) return 0.0f;
    const float start = timeline->getRangeStart();
    // Phase 0.25 in a child range of 2 to 6 is 2 + 0.25 * 4 = 3.
    return start + phase * (timeline->getRangeEnd() - start);
}

// Child k's value at the phase into slot first + k * stride.
int CSceneNodeAnimatorPhaseBlender::evaluateChildren(float phase, CAnimationTargetSet& targets,
                                                     detail::CBlendingBuffer& buffer, int32_t stride,
                                                     int32_t first) {
    int32_t k = 0;
    for (size_t i = 0; i < blender.animators.size(); ++i) {
        // k counts active children only, so the slots have no gaps: with the second of three
        // inactive, the third goes to k = 1.
        if (!CAnimationBlender::isActive(blender.weights[i])) continue;
        ISceneNodeAnimator& child = *blender.animators[i];
        if (child.evaluateChannelsToBuffer(childTime(child, phase), &targets,
                                           SBufferSlot{&buffer, first + k * stride}) != 0)
            return 1;
        ++k;
    }
    return 0;
}

void CSceneNodeAnimatorPhaseBlender::providerChannels(float dt, CAnimationTargetSet& targets,
                                                      detail::CBlendingBuffer& output) {
    const int32_t savedMode = targets.mode;
    targets.mode = CAnimationTargetSet::EM_HANDLED;
    ownFilter_->enableAll();
    // Starts from all channels, then narrows to those of the provider and of the current filter.
    if (targets.blendProvider->blendFilter) ownFilter_->assign(*targets.blendProvider->blendFilter);
    if (targets.filter) ownFilter_->intersect(*targets.filter);
    if (ownFilter_->isEmpty()) {
        // Nothing to sample, but time still moves; run relies on this call to advance it.
        advanceTime(dt);
        targets.mode = savedMode;
        return;
    }
    const boost::intrusive_ptr<detail::CAnimationFilterBase> saved = targets.filter;
    targets.setFilter(ownFilter_);
    scene::ITimelineController* timeline = getTimelineController().get();
    // Only a loop wraps; a one-shot clip stops at its end and moves no further once held there.
    const bool wraps = timeline->willReachEnd(dt) && timeline->isLooping();
    const int32_t samples = wraps ? kPhaseWrapSamples : kPhasePairSamples;
    detail::CBlendingBuffer motion(&targets);
    // Three active children need 3 * 4 = 12 slots for a wrapping step and 6 otherwise.
    if (motion.resize(blender.activeCount * samples)) {
        const bool forward = timeline->getSpeed() >= 0.0f;
        const float before = phase();
        // Sampled before the step. From phase 0.9 to 0.1 the pairs are (0.1, 0) and (1, 0.9),
        // adding up to 0.2.
        if (wraps) {
            evaluateChildren(forward ? 1.0f : 0.0f, targets, motion, kPhaseWrapSamples, 2);
            evaluateChildren(before, targets, motion, kPhaseWrapSamples, 3);
        }
        advanceTime(dt);
        evaluateChildren(phase(), targets, motion, samples, 0);
        evaluateChildren(wraps ? (forward ? 0.0f : 1.0f) : before, targets, motion, samples, 1);
        for (uint16_t p : targets.getCurrentList()) {
            if (!targets.getTarget(p) || !targets.passesFilter(p)) continue;
            // Each child's motion goes to its own slot k, so it is weighted later along with the
            // values.
            for (int32_t k = 0; k < blender.activeCount; ++k)
                targets.animationSet->getTrack(p)->getMaskedDeltaValue(motion.value(p, k * samples), samples,
                                                                       targets.blendProvider->getParameter(p),
                                                                       output.value(p, k));
        }
    } else {
        advanceTime(dt);
    }
    targets.setFilter(saved);
    targets.mode = savedMode;
}

int CSceneNodeAnimatorPhaseBlender::run(float dt, CAnimationTargetSet* targets, const SBufferSlot* output) {
    if (!targets) return 1;
    // Returns before the timeline is advanced, so playback stands still while no child is active.
    if (blender.activeCount == 0) {
        os::Printer::log(kNoWeightMessage, kErrorLevel);
        return 1;
    }
    blender.prepareWeights();
    detail::CBlendingBuffer stacked(targets);
    if (!stacked.resize(blender.activeCount)) return 1;
    if (targets->blendProvider && ownFilter_)
        providerChannels(dt, *targets, stacked);
    else
        advanceTime(dt);
    const int32_t savedMode = targets->mode;
    targets->mode = CAnimationTargetSet::EM_UNHANDLED;
    const int failed = evaluateChildren(phase(), *targets, stacked, 1, 0);
    // Restored before the failure check so that both ways out leave the mode as found.
    targets->mode = savedMode;
    if (failed) return 1;
    if (output)
        blender.blendToBuffer(stacked, blender.activeWeights.data(), *output, *targets);
    else
        blender.blendToTargets(stacked, blender.activeWeights.data(), *targets);
    return 0;
}

int CSceneNodeAnimatorPhaseBlender::animateToBuffer(float dt, CAnimationTargetSet* targets,
                                                    const SBufferSlot& slot) {
    return slot.buffer ? run(dt, targets, &slot) : 1;
}

void CSceneNodeAnimatorPhaseBlender::animateTargets(float dt, CAnimationTargetSet* targets) {
    // The failure code is dropped, since this override has no result.
    run(dt, targets, nullptr);
}

} // namespace collada
} // namespace lumora
