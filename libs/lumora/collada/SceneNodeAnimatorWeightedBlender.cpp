/*
 * Lets the shared blender finish the call by itself when it can, and otherwise has the active
 * children fill a temporary stacked buffer that is then blended with the active weights. Both
 * evaluations follow this path and differ in the destination. The animation set and the duration
 * are those of the first child, whatever its weight.
 */
#include "lumora/collada/SceneNodeAnimatorWeightedBlender.h"

namespace lumora {
namespace collada {

CAnimationSet* CSceneNodeAnimatorWeightedBlender::getAnimationSet() const {
    return blender.animators.empty() ? nullptr : blender.animators.front()->getAnimationSet();
}

float CSceneNodeAnimatorWeightedBlender::getAnimationDuration() const {
    return blender.animators.empty() ? 0.0f : blender.animators.front()->getAnimationDuration();
}

int CSceneNodeAnimatorWeightedBlender::evaluateChildren(float dt, CAnimationTargetSet* targets,
                                                        detail::CBlendingBuffer& stacked) {
    // Has to come first: the active count sizes the buffer, and the callers blend with the active
    // weights afterwards.
    blender.prepareWeights();
    if (!stacked.resize(blender.activeCount)) return 1;
    int32_t k = 0;
    for (size_t i = 0; i < blender.animators.size(); ++i) {
        // Slots are numbered without gaps: if the middle one of three children is inactive,
        // children 0 and 2 fill slots 0 and 1. One failing child ends the evaluation before
        // anything is blended.
        if (!CAnimationBlender::isActive(blender.weights[i])) continue;
        if (blender.animators[i]->animateToBuffer(dt, targets, SBufferSlot{&stacked, k++}) != 0) return 1;
    }
    return 0;
}

void CSceneNodeAnimatorWeightedBlender::animateTargets(float dt, CAnimationTargetSet* targets) {
    if (!targets || blender.animateSingle(dt, targets) == CAnimationBlender::ES_DONE) return;
    detail::CBlendingBuffer stacked(targets);
    if (evaluateChildren(dt, targets, stacked) == 0)
        blender.blendToTargets(stacked, blender.activeWeights.data(), *targets);
}

int CSceneNodeAnimatorWeightedBlender::animateToBuffer(float dt, CAnimationTargetSet* targets,
                                                       const SBufferSlot& slot) {
    if (!targets || !slot.buffer) return 1;
    int failed = 0;
    // ES_DONE covers failure as well, so the failed flag is what gets returned.
    if (blender.animateSingleToBuffer(dt, targets, slot, failed) == CAnimationBlender::ES_DONE) return failed;
    detail::CBlendingBuffer stacked(targets);
    if (evaluateChildren(dt, targets, stacked) != 0) return 1;
    blender.blendToBuffer(stacked, blender.activeWeights.data(), slot, *targets);
    return 0;
}

} // namespace collada
} // namespace lumora
