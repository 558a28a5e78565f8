/*
 * Plays an effect with particle systems and ends it in two steps. Start collects the particle
 * nodes below the model, and the later methods work on that list, so before Start they find no
 * system to change. Update calls Finish once the time is up, which cuts emission and sets the
 * finished flag; IsFinished then holds back until the systems have run empty.
 */
#include "game/data/ParticleFxInstance.h"

#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/scene/ITimelineController.h"

#include <cstdint>
#include <cstring>

namespace {

using lumora::collada::ps::CParticleSystem;

// Null both for a node of another type and for a particle node without a system, so callers test
// one pointer.
CParticleSystem* systemOf(lumora::scene::ISceneNode& node) {
    auto* particles = dynamic_cast<lumora::collada::IParticleSystemSceneNode*>(&node);
    return particles ? particles->getParticleSystem() : nullptr;
}

// A 32-bit attribute the system's attribute table offers; others are skipped.
void setAttribute(CParticleSystem& system, int attribute, int32_t value) {
    // The four bytes are copied as they are, whatever type the attribute has: 0 reads as zero for
    // an integer and a float alike, but 1 is stored as the integer 1.
    if (uint8_t* storage = system.parameter<uint8_t>(attribute)) std::memcpy(storage, &value, sizeof value);
}

} // namespace

ParticleFxInstance::~ParticleFxInstance() {
    if (lumora::scene::ISceneNode* node = GetNode()) node->remove();
}

void ParticleFxInstance::Start(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node,
                               const boost::intrusive_ptr<lumora::scene::ISceneNode>& anchor,
                               int32_t durationMs, bool usesParentTransforms,
                               bool completeAnimationBeforeRemoval) {
    FxInstance::Start(node, anchor, durationMs, usesParentTransforms, completeAnimationBeforeRemoval);
    if (anchor) {
        node->setPosition(anchor->getAbsolutePosition());
        node->refreshAbsolutePosition(true);
    }
    // Emptied first so that a second Start does not keep the nodes of the earlier model.
    particleNodes_.clear();
    node->getSceneNodesFromType(lumora::collada::ESNT_DATABASE_PARTICLE_SYSTEM, particleNodes_);
    for (const auto& particles : particleNodes_)
        if (CParticleSystem* system = systemOf(*particles)) system->reset();
}

void ParticleFxInstance::Update(float dt) {
    // The test comes before FollowAnchorAndCount, so a change made by that call counts from the
    // next update on. The flag keeps Finish from being repeated here.
    if (!finished_ && IsExpired() && MayEndAfterExpiry(dt)) Finish();
    FollowAnchorAndCount(dt);
}

bool ParticleFxInstance::IsFinished() const {
    if (!finished_) return false;
    // One live particle in one system is enough to keep the effect going; with no particle nodes
    // it is done as soon as it is finished.
    for (const auto& particles : particleNodes_)
        if (const CParticleSystem* system = systemOf(*particles); system && !system->particles.empty())
            return false;
    return true;
}

void ParticleFxInstance::Finish() {
    for (const auto& particles : particleNodes_)
        if (CParticleSystem* system = systemOf(*particles))
            for (int attribute : kEmissionAttributes)
                setAttribute(*system, attribute, 0);
    if (lumora::scene::ITimelineController* timeline = GetTimeline()) {
        timeline->setTime(timeline->getCurrentClipEnd());
        // Without this a looping clip could start over from the end it was just moved to.
        timeline->setLooping(false);
    }
    finished_ = true;
}

void ParticleFxInstance::SetParticleFlag(bool flag) {
    for (const auto& particles : particleNodes_)
        if (CParticleSystem* system = systemOf(*particles))
            setAttribute(*system, kParticleFlagAttribute, flag ? 1 : 0);
}

void ParticleFxInstance::SetPaused(bool paused) {
    for (const auto& particles : particleNodes_)
        particles->setAnimating(!paused);
    FxInstance::SetPaused(paused);
}

void ParticleFxInstance::SetVisible(bool visible) {
    for (const auto& particles : particleNodes_)
        particles->setVisible(visible);
    FxInstance::SetVisible(visible);
}
