#pragma once

#include "game/data/FxInstance.h"

#include <vector>

// An effect whose model holds particle systems: once finished its systems stop emitting, and it is
// done only when their last particles have died.
class ParticleFxInstance : public FxInstance {
public:
    // Particle-system attributes the effect writes.
    static constexpr int kParticleFlagAttribute = 2;
    static constexpr int kEmissionAttributes[] = {3, 4, 5};

    using FxInstance::FxInstance;
    // Takes the model out of the scene.
    ~ParticleFxInstance() override;

    // The base start; then the model moves onto the anchor, and every particle system below it
    // restarts empty.
    void Start(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node,
               const boost::intrusive_ptr<lumora::scene::ISceneNode>& anchor, int32_t durationMs,
               bool usesParentTransforms, bool completeAnimationBeforeRemoval) override;
    void Update(float dt) override;
    bool IsFinished() const override;
    // Stops every system's emission and moves the clip to its end.
    void Finish() override;
    void SetParticleFlag(bool flag) override;
    void SetPaused(bool paused) override;
    void SetVisible(bool visible) override;

    const lumora::scene::ISceneNode::NodeList& GetParticleNodes() const { return particleNodes_; }

private:
    bool finished_ = false;
    lumora::scene::ISceneNode::NodeList particleNodes_;
};
