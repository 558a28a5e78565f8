#pragma once

#include "lumora/collada/SceneNodeAnimator.h"

#include <memory>

namespace lumora {
namespace collada {

// Stands in for another animator: asks it for its values into a one-slot cache and copies or applies
// them. An evaluation that reaches the proxy again while its delegate runs serves the cache instead of
// recursing, so a cycle in an animator graph ends here.
class CSceneNodeAnimatorProxy : public CSceneNodeAnimator {
public:
    explicit CSceneNodeAnimatorProxy(const boost::intrusive_ptr<CAnimationSet>& set)
        : CSceneNodeAnimator(set) {}

    void setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) override;
    void notifyTargets(void* argument, CAnimationTargetSet* targets) override;
    using ISceneNodeAnimator::notifyTargets;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;
    virtual void setDelegate(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
        delegate_ = animator;
    }

private:
    // False when the delegate failed; a busy proxy keeps its cache.
    bool fillCache(float dt, CAnimationTargetSet& targets);

    std::unique_ptr<detail::CBlendingBuffer> cache_;
    boost::intrusive_ptr<CAnimationTargetSet> cachedTargets_;
    boost::intrusive_ptr<ISceneNodeAnimator> delegate_;
    uint8_t busy_ = 0;
};

} // namespace collada
} // namespace lumora
