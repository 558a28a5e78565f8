/*
 * Resolves the channels of an animation set to raw object pointers and turns two filters, the
 * owner's and the blend provider's, into lists of channel indices. Binding happens once, in the
 * constructor. After that setFilter only marks the set dirty, and applyAnimationFilter does the
 * rebuilding, so a list is stale between the two calls. Code that assigns blendProvider directly
 * has to set dirty itself. CAnimationFilterScope narrows the filter to the handled channels for
 * its lifetime and then puts the previous filter and mode back.
 */
#include "lumora/collada/AnimationTargetSet.h"

#include "lumora/collada/AnimationFilterScope.h"
#include "lumora/collada/ISceneNodeAnimator.h"
#include "lumora/collada/MorphingMesh.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <cstring>
#include <utility>

namespace lumora {
namespace collada {
namespace {

constexpr size_t kCollectedNodes = 128;
constexpr uint16_t kNoParameter = 0xFFFF;

using SNodeEntry = std::pair<const char*, scene::ISceneNode*>;

// Parents come before their children, so where two nodes share a UID, bind takes the first in this
// order. A null UID is stored too and skipped at the comparison.
void collect(scene::ISceneNode* node, std::vector<SNodeEntry>& out) {
    out.emplace_back(node->getUID(), node);
    for (const scene::ISceneNode& child : node->getChildren())
        collect(const_cast<scene::ISceneNode*>(&child), out);
}

// The search starts at the node itself, so a root passed in finds itself.
CRootSceneNode* findRoot(scene::ISceneNode* node) {
    for (; node; node = node->getParent())
        if (auto* root = dynamic_cast<CRootSceneNode*>(node)) return root;
    return nullptr;
}

constexpr int32_t kMorphWeight = 18;
constexpr int32_t kFirstParticleParameter = 32;
constexpr int32_t kLastParticleParameter = 75;
constexpr int32_t kMaterialParameter = 97;
constexpr int32_t kFirstTextureTransform = 98;
constexpr int32_t kLastTextureTransform = 102;

// The parameter a material channel drives: the one it names; a texture transform naming none drives
// the renderer's first texture matrix.
uint16_t parameterOf(const video::CMaterial& material, int32_t type, const char* name) {
    const video::CMaterialRenderer* renderer = material.getRenderer();
    if (!renderer) return kNoParameter;
    if (name) return renderer->getParameterID(name);
    // Without a name, types 98 to 102 fall back to the texture matrix, while type 97 has nothing
    // to go by and stays unbound.
    return type >= kFirstTextureTransform ? renderer->getParameterIDByType(video::ESPT_TEXTURE_MATRIX)
                                          : kNoParameter;
}

// Node transforms; the angle rotations 6 to 8 bind like 9.
bool isNodeType(int32_t type) {
    return (type >= 1 && type <= 13) || type == 24;
}

// Allows the general heap for the scope's filter words only: its evaluation's buffers must come from the
// process buffer.
bool allowFallback() {
    const bool before = core::getProcessBufferHeapFallback();
    core::setProcessBufferHeapFallback(true);
    return before;
}

// Walking the bits upwards keeps the indices ascending: bits 0 and 2 of four give {0, 2}. Channel
// numbers have to fit 16 bits.
void rebuild(CAnimationTargets& list, const detail::CAnimationFilterBase& filter) {
    list.indices.clear();
    for (int32_t i = 0; i < filter.getBitCount(); ++i)
        if (filter.isEnabled(i)) list.indices.push_back(static_cast<uint16_t>(i));
}

} // namespace

CAnimationTargetSet::CAnimationTargetSet(scene::ISceneNode* node, ISceneNodeAnimator& animator)
    : weakSelf(new IWeakReference(this)), animationSet(animator.getAnimationSet()) {
    // Both pointers lead into the animation set, which the animationSet reference keeps alive as
    // long as this object.
    valueSizes = &animationSet->getValueSizes();
    valueOffsets = &animationSet->getValueOffsets();
    const size_t count = valueSizes->size();
    allTargets = new CAnimationTargets();
    handledTargets = new CAnimationTargets();
    unhandledTargets = new CAnimationTargets();
    for (CAnimationTargets* list : {allTargets.get(), handledTargets.get(), unhandledTargets.get()})
        list->indices.reserve(count);
    // Null means unbound. With a null node the whole table stays that way.
    targets.assign(count, nullptr);
    applicatorInfos.assign(count, nullptr);
    for (uint8_t size : *valueSizes)
        totalValueSize += size;
    if (node) bind(node);
}

CAnimationTargetSet::~CAnimationTargetSet() {
    // The set owns these infos; most channels without a material parameter hold null, which delete
    // ignores.
    for (animation_track::CApplicatorInfo* info : applicatorInfos)
        delete info;
    // Filters are built with weakSelf and can outlive the set, so the link is cut here.
    weakSelf->clear();
}

// The pointers stored in targets add no reference, so the scene's objects must outlive their use
// here. As they are void pointers, a reader has to cast back to exactly the type stored for that
// channel type.
void CAnimationTargetSet::bind(scene::ISceneNode* node) {
    std::vector<SNodeEntry> nodes;
    nodes.reserve(kCollectedNodes);
    collect(node, nodes);
    CRootSceneNode* root = findRoot(node);
    for (size_t i = 0; i < targets.size(); ++i) {
        const SChannel* channel = animationSet->getChannel(static_cast<int32_t>(i));
        if (!channel || !channel->TargetName) continue;
        const char* name = channel->TargetName;
        const int32_t type = channel->Property;
        if (isNodeType(type)) {
            // Node transforms are looked up only in the given subtree; the other kinds go through
            // the root and so can reach outside it.
            for (const SNodeEntry& entry : nodes)
                if (entry.first && std::strcmp(entry.first, name) == 0) {
                    targets[i] = entry.second;
                    break;
                }
        } else if (!root) {
            // With no root above the node, only node transforms can be bound.
            continue;
        } else if (type >= 14 && type <= 17) {
            // The cast yields null for a missing camera or one of another class, which leaves the
            // channel unbound.
            targets[i] = dynamic_cast<scene::CCameraSceneNode*>(root->findCamera(name));
        } else if (type == 19 || type == 20) {
            if (auto* light = dynamic_cast<scene::CLightSceneNode*>(root->findLight(name)))
                targets[i] = &light->getLightData();
        } else if (type == 30) {
            // Type 30 binds the material as a whole, so unlike types 97 to 102 it gets no
            // applicator info.
            targets[i] = root->getMaterialByName(name).get();
        } else if (type == kMorphWeight) {
            if (auto* mesh = dynamic_cast<CMorphingMesh*>(root->findMorphingMesh(name)))
                targets[i] = mesh->getTargetWeight(channel->ParameterIndex);
        } else if (type >= kFirstParticleParameter && type <= kLastParticleParameter) {
            if (auto* particles = dynamic_cast<IParticleSystemSceneNode*>(root->findParticleSystem(name)))
                targets[i] = getParticleChannelTarget(*particles, type);
        } else if (type >= kMaterialParameter && type <= kLastTextureTransform) {
            const boost::intrusive_ptr<video::CMaterial> material = root->getMaterialByName(name);
            const uint16_t id =
                material ? parameterOf(*material, type, channel->ParameterName) : kNoParameter;
            // Leaving before the target is set keeps target and info together: a material
            // parameter channel has both or neither.
            if (id == kNoParameter) continue;
            targets[i] = material.get();
            applicatorInfos[i] = new animation_track::CMaterialApplicatorInfo(channel->ParameterName, id);
        }
    }
}

const std::vector<uint16_t>& CAnimationTargetSet::getCurrentList() const {
    // The handled list is refilled only while a provider is set; the unhandled mode without one
    // walks all enabled channels instead.
    if (mode == EM_HANDLED) return handledTargets->indices;
    if (mode == EM_UNHANDLED && blendProvider) return unhandledTargets->indices;
    return allTargets->indices;
}

boost::intrusive_ptr<detail::CHeapFilter> CAnimationTargetSet::makeFilter() const {
    boost::intrusive_ptr<detail::CHeapFilter> made(new detail::CHeapFilter(weakSelf, getChannelCount()));
    made->enableAll();
    return made;
}

void applyAnimationFilter(CAnimationTargetSet& targets) {
    if (!targets.dirty) return;
    // Declared before the working filter, so it is destroyed after it.
    core::CScopedProcessBufferFallback fallback;
    detail::CProcessBufferFilter working(targets.weakSelf, targets.getChannelCount());
    working.grab(); // lives on the stack
    working.enableAll();
    // With four channels, an owner filter of {0, 1, 2} and a blend filter of {1, 3}, the lists
    // become all {0, 1, 2}, handled {1} and unhandled {0, 2}.
    if (targets.filter) working.assign(*targets.filter);
    rebuild(*targets.allTargets, working);
    if (const IAnimationBlendProvider* provider = targets.blendProvider.get()) {
        if (provider->blendFilter) working.intersect(*provider->blendFilter);
        rebuild(*targets.handledTargets, working);
        // Starting again from all channels makes a provider without a blend filter count as
        // handling everything: the inversion then leaves the unhandled list empty.
        working.enableAll();
        if (provider->blendFilter) working.assign(*provider->blendFilter);
        working.invert();
        if (targets.filter) working.intersect(*targets.filter);
        rebuild(*targets.unhandledTargets, working);
    }
    targets.dirty = 0;
}

// Members initialise in the order the class declares them, so fallback_ has to be declared before
// filter_ for the heap to be allowed while the filter gets its words.
CAnimationFilterScope::CAnimationFilterScope(CAnimationTargetSet& targets)
    : targets_(targets), saved_(targets.filter), savedMode_(targets.mode), fallback_(allowFallback()),
      filter_(targets.weakSelf, targets.getChannelCount()) {
    core::setProcessBufferHeapFallback(fallback_);
    // setFilter stores a counted pointer to this member; the extra reference keeps the count from
    // reaching zero and deleting it when that pointer is dropped.
    filter_.grab(); // lives on the stack
    targets_.mode = CAnimationTargetSet::EM_HANDLED;
    filter_.enableAll();
    const IAnimationBlendProvider* provider = targets_.blendProvider.get();
    if (provider && provider->blendFilter) filter_.copyBits(*provider->blendFilter);
    if (saved_) filter_.intersect(*saved_);
    // With no provider or no channel left, the owner's filter stays in place and the lists are not
    // marked dirty, though the mode still changes.
    active_ = provider && !filter_.isEmpty();
    if (active_) targets_.setFilter(&filter_);
}

CAnimationFilterScope::~CAnimationFilterScope() {
    // This also drops the set's pointer to filter_ before that member is destroyed, and marks the
    // lists for another rebuild.
    if (active_) targets_.setFilter(saved_);
    targets_.mode = savedMode_;
}

} // namespace collada
} // namespace lumora
