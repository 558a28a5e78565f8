#pragma once

#include "lumora/animation/AnimationSet.h"
#include "lumora/animation/AnimationTrack.h"
#include "lumora/collada/AnimationFilter.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/core/WeakReference.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene

namespace collada {

class ISceneNodeAnimator;

// Ascending channel indices.
class CAnimationTargets : public IReferenceCounted {
public:
    std::vector<uint16_t> indices;
};

// Receives, in place of the engine, the values of the channels it handles.
class IAnimationBlendProvider : public IReferenceCounted {
public:
    using BlendFunction = void (*)(const CAnimationTrackEx* track, void* target,
                                   const animation_track::CApplicatorInfo* info, uint8_t parameter,
                                   const void* value, void* context);

    std::vector<uint8_t> blendParams;          // one per channel
    std::vector<BlendFunction> blendFunctions; // one per channel, null when not handled
    void* blendContext = nullptr;
    boost::intrusive_ptr<detail::CAnimationFilterBase> blendFilter; // the channels it handles

    BlendFunction getFunction(int32_t channel) const {
        return channel >= 0 && static_cast<size_t>(channel) < blendFunctions.size()
                   ? blendFunctions[static_cast<size_t>(channel)]
                   : nullptr;
    }
    uint8_t getParameter(int32_t channel) const {
        return channel >= 0 && static_cast<size_t>(channel) < blendParams.size()
                   ? blendParams[static_cast<size_t>(channel)]
                   : 0;
    }
};

// The channels of one animation set bound to the objects of one scene: per channel the object its
// track writes and, for material parameters, which parameter; the owner's channel filter and the
// three lists of enabled channels the animators walk.
class CAnimationTargetSet : public IReferenceCounted {
public:
    enum EMode : int32_t { EM_ALL = 0, EM_HANDLED = 1, EM_UNHANDLED = 2 };

    // Binds the channels of the animator's set to the subtree of the node and its scene root.
    CAnimationTargetSet(scene::ISceneNode* node, ISceneNodeAnimator& animator);
    ~CAnimationTargetSet() override;
    CAnimationTargetSet(const CAnimationTargetSet&) = delete;
    CAnimationTargetSet& operator=(const CAnimationTargetSet&) = delete;

    // The list the current mode walks.
    const std::vector<uint16_t>& getCurrentList() const;
    bool passesFilter(int32_t channel) const { return !filter || filter->isEnabled(channel); }
    void* getTarget(int32_t channel) const { return targets[static_cast<size_t>(channel)]; }
    const animation_track::CApplicatorInfo* getInfo(int32_t channel) const {
        return applicatorInfos[static_cast<size_t>(channel)];
    }
    int32_t getChannelCount() const { return static_cast<int32_t>(targets.size()); }
    // A filter with every channel of the set enabled, on the engine heap.
    boost::intrusive_ptr<detail::CHeapFilter> makeFilter() const;
    void setFilter(const boost::intrusive_ptr<detail::CAnimationFilterBase>& newFilter) {
        filter = newFilter;
        dirty = 1;
    }

    boost::intrusive_ptr<IWeakReference> weakSelf;
    boost::intrusive_ptr<detail::CAnimationFilterBase> filter;
    boost::intrusive_ptr<IAnimationBlendProvider> blendProvider;
    uint8_t dirty = 1;
    boost::intrusive_ptr<CAnimationTargets> allTargets;
    boost::intrusive_ptr<CAnimationTargets> handledTargets;
    boost::intrusive_ptr<CAnimationTargets> unhandledTargets;
    boost::intrusive_ptr<CAnimationSet> animationSet;
    int32_t mode = EM_ALL;
    int32_t totalValueSize = 0;
    const std::vector<uint8_t>* valueSizes = nullptr;
    const std::vector<uint32_t>* valueOffsets = nullptr;
    std::vector<void*> targets;
    std::vector<animation_track::CApplicatorInfo*> applicatorInfos;

private:
    void bind(scene::ISceneNode* node);
};

// Rebuilds the target set's lists when its filter or blend provider changed.
void applyAnimationFilter(CAnimationTargetSet& targets);

} // namespace collada
} // namespace lumora
