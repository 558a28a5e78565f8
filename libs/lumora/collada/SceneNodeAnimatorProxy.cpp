/*
 * Keeps one slot of channel values for the target set given to setTargets, refills it from the
 * delegate during an evaluation, then copies it out or hands it to the tracks. setTargets must
 * have run with the same set first, because both evaluations refuse a different one. Target
 * setting and evaluation share one busy flag, so either walk stops when it comes back to the
 * proxy.
 */
#include "lumora/collada/SceneNodeAnimatorProxy.h"

#include <cstring>

namespace lumora {
namespace collada {

void CSceneNodeAnimatorProxy::setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) {
    cachedTargets_ = targets;
    // A cache made for this very set is kept with its values. If the resize fails the cache is
    // dropped, and evaluations then refuse until a later call succeeds.
    if (targets && (!cache_ || cache_->targetSet != targets)) {
        cache_ = std::make_unique<detail::CBlendingBuffer>(targets);
        if (cache_->resize(1))
            cache_->clear();
        else
            cache_.reset();
    }
    // A delegate whose subtree holds this proxy again ends the walk here.
    if (!delegate_ || busy_) return;
    busy_ = 1;
    delegate_->setTargets(node, targets);
    busy_ = 0;
}

void CSceneNodeAnimatorProxy::notifyTargets(void*, CAnimationTargetSet*) {
    cachedTargets_ = nullptr;
}

// With no delegate, or while busy, the result is true and the callers read what the slot already
// holds: cleared values or those of the last fill.
bool CSceneNodeAnimatorProxy::fillCache(float dt, CAnimationTargetSet& targets) {
    if (!delegate_ || busy_) return true;
    busy_ = 1;
    const int failed = delegate_->animateToBuffer(dt, &targets, SBufferSlot{cache_.get(), 0});
    busy_ = 0;
    return failed == 0;
}

int CSceneNodeAnimatorProxy::animateToBuffer(float dt, CAnimationTargetSet* targets,
                                             const SBufferSlot& slot) {
    if (!targets || !slot.buffer || !cache_ || cache_->targetSet != targets) return 1;
    if (!fillCache(dt, *targets)) return 1;
    for (uint16_t p : targets->getCurrentList())
        if (targets->getTarget(p)) std::memcpy(slot.value(p), cache_->value(p, 0), (*targets->valueSizes)[p]);
    return 0;
}

void CSceneNodeAnimatorProxy::animateTargets(float dt, CAnimationTargetSet* targets) {
    if (!targets || !cache_ || cache_->targetSet != targets || !fillCache(dt, *targets)) return;
    for (uint16_t p : targets->getCurrentList())
        if (void* target = targets->getTarget(p))
            getAnimationSet()->getTrack(p)->applyValue(cache_->value(p, 0), target, targets->getInfo(p));
}

} // namespace collada
} // namespace lumora
