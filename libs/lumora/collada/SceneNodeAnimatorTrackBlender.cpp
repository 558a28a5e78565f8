/*
 * Blends two children channel by channel, and routes both public evaluations through run, which
 * writes to a buffer slot or, without one, onto the targets. It first derives two masks from the
 * weights, then evaluates the children one after the other with their mask as the filter of the
 * target set, and last mixes the channels both masks hold. The filter belongs to the shared target
 * set, so run narrows the caller's filter and puts it back at the end.
 */
#include "lumora/collada/SceneNodeAnimatorTrackBlender.h"

#include "lumora/core/Printer.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {
namespace {

constexpr int kTrackBlendErrorLevel = 3;
constexpr size_t kChildren = 2;
constexpr const char* kRefusal = "A CSceneNodeAnimatorTrackBlender can't be evaluated. See "
                                 "CSceneNodeAnimatorTrackBlender::applyAnimationValues(...)";

} // namespace

// The masks are made by the target set and belong to it, so a change of set needs new ones.
void CSceneNodeAnimatorTrackBlender::makeMasks(CAnimationTargetSet& targets) {
    workMask = targets.makeFilter();
    firstMask = targets.makeFilter();
    secondMask = targets.makeFilter();
}

void CSceneNodeAnimatorTrackBlender::setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) {
    CSceneNodeAnimatorWeightedBlender::setTargets(node, targets);
    if (targets) makeMasks(*targets);
}

void CSceneNodeAnimatorTrackBlender::notifyTargets(void* argument, CAnimationTargetSet* targets) {
    CSceneNodeAnimatorWeightedBlender::notifyTargets(argument, targets);
    workMask = nullptr;
    firstMask = nullptr;
    secondMask = nullptr;
}

// The cast turns a negative channel into a huge index, which fails the size test and so also
// yields 1.
float CSceneNodeAnimatorTrackBlender::factor(int32_t channel) const {
    return trackWeights && static_cast<size_t>(channel) < trackWeights->values.size()
               ? trackWeights->values[static_cast<size_t>(channel)]
               : 1.0f;
}

int CSceneNodeAnimatorTrackBlender::run(float dt, CAnimationTargetSet* targets, const SBufferSlot* output) {
    if (!targets) return 1;
    if (blender.activeCount == 0 || blender.animators.size() != kChildren) {
        os::Printer::log(kRefusal, kTrackBlendErrorLevel);
        return 1;
    }
    // The shortcut covers the first child alone. The second alone still needs the full path: with
    // normalised weights 0 and 1 and a factor of 0.25, the first child gets 1 - 0.25 = 0.75 of
    // that channel.
    if (blender.activeCount == 1 && blender.weights[1] == 0.0f) {
        if (output) return blender.animators[0]->animateToBuffer(dt, targets, *output);
        blender.animators[0]->animateTargets(dt, targets);
        return 0;
    }
    detail::CBlendingBuffer pair(targets);
    if (!pair.resize(kChildren)) return 1;
    // Makes the masks again after notifyTargets dropped them, or when they belong to another
    // target set than the one passed in.
    if (!workMask || workMask->getOwner() != targets->weakSelf) makeMasks(*targets);
    const boost::intrusive_ptr<detail::CAnimationFilterBase> saved = targets->filter;
    // The work mask starts as all channels cut down to the caller's filter, so nested blenders
    // stay within what their parent allows.
    workMask->enableAll();
    if (saved) workMask->intersect(*saved);
    targets->setFilter(workMask);
    blender.activeWeights.resize(std::max(blender.activeWeights.size(), kChildren));
    blender.activeWeights[0] = blender.weights[0];
    blender.activeWeights[1] = blender.weights[1];
    if (!blender.additive) blender.normalizeActiveWeights();
    const float a0 = blender.activeWeights[0];
    const float a1 = blender.activeWeights[1];
    // The pair for one channel. Without additive mode the first weight takes up what the factor
    // removes: a1 = 0.75 and a factor of 0.5 give 0.375 and 0.625, so the sum stays 1. In additive
    // mode the first weight is a0, whatever the factor.
    auto weightsOf = [&](int32_t p, float* w) {
        w[1] = a1 * factor(p);
        w[0] = blender.additive ? a0 : 1.0f - w[1];
    };
    firstMask->assign(*workMask);
    secondMask->assign(*workMask);
    for (uint16_t p : targets->getCurrentList()) {
        if (!targets->getTarget(p) || !targets->passesFilter(p)) continue;
        float w[kChildren];
        weightsOf(p, w);
        // A weight of exactly 0 takes the channel out of that child's mask. If both are 0, as
        // additive mode allows, neither child evaluates it and nothing is written for it.
        if (w[0] == 0.0f) firstMask->disableTrack(p);
        if (w[1] == 0.0f) secondMask->disableTrack(p);
    }
    int failed = 0;
    for (size_t i = 0; i < kChildren && !failed; ++i) {
        detail::CHeapFilter& mine = i == 0 ? *firstMask : *secondMask;
        detail::CHeapFilter& other = i == 0 ? *secondMask : *firstMask;
        targets->setFilter(&mine);
        if (blender.animators[i]->animateToBuffer(dt, targets, SBufferSlot{&pair, static_cast<int32_t>(i)}) !=
            0) {
            failed = 1;
            break;
        }
        // The channels only this child drives.
        workMask->assign(other);
        // Mine and not the other's. The work mask serves as scratch space here, which is possible
        // because the first and second mask already hold their own copies.
        workMask->invert();
        workMask->intersect(mine);
        if (saved) workMask->intersect(*saved);
        targets->setFilter(workMask);
        for (uint16_t p : targets->getCurrentList()) {
            if (!targets->getTarget(p) || !targets->passesFilter(p)) continue;
            // Outside additive mode a weight of 0 on one side means 1 on the other, so the plain
            // value equals the blend.
            const uint8_t* value = pair.value(p, static_cast<int32_t>(i));
            if (output)
                std::memcpy(output->value(p), value, (*targets->valueSizes)[p]);
            else
                blender.applyChannelValue(p, value, *targets);
        }
    }
    if (!failed) {
        // Channels in both masks have to wait until both slots of the pair are filled, hence this
        // separate pass after the loop.
        workMask->assign(*firstMask);
        workMask->intersect(*secondMask);
        targets->setFilter(workMask);
        for (uint16_t p : targets->getCurrentList()) {
            if (!targets->getTarget(p) || !targets->passesFilter(p)) continue;
            float w[kChildren];
            weightsOf(p, w);
            if (output)
                blender.blendChannel(p, pair.values(p), w, kChildren, output->value(p), *targets);
            else
                blender.blendChannelToTarget(p, pair.values(p), w, kChildren, *targets);
        }
    }
    // A failed child leaves the loop by break, not by return, so that the caller's filter is
    // restored on that path too.
    targets->setFilter(saved);
    return failed;
}

int CSceneNodeAnimatorTrackBlender::animateToBuffer(float dt, CAnimationTargetSet* targets,
                                                    const SBufferSlot& slot) {
    return slot.buffer ? run(dt, targets, &slot) : 1;
}

void CSceneNodeAnimatorTrackBlender::animateTargets(float dt, CAnimationTargetSet* targets) {
    run(dt, targets, nullptr);
}

} // namespace collada
} // namespace lumora
