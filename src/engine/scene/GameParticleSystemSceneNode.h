#pragma once

#include "engine/scene/AnimationThrottle.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/math/Aabbox3d.h"

// The game's particle node: animation thinned out by the throttle and skipped while the bounds the
// system covered of late lie outside the camera's view.
class GameParticleSystemSceneNode : public lumora::collada::CParticleSystemSceneNode {
public:
    // Frames after which the running bounds start afresh from the current box.
    static constexpr int32_t kBoundsRestartFrames = 300;

    using CParticleSystemSceneNode::CParticleSystemSceneNode;

    void animateAnimators(uint32_t timeMs) override;

    const lumora::core::aabbox3df& GetRunningBounds() const { return bounds_; }
    AnimationThrottle& GetThrottle() { return throttle_; }

private:
    void widenRunningBounds();
    bool outOfView();

    AnimationThrottle throttle_;
    int32_t frameCount_ = 0;
    lumora::core::aabbox3df bounds_;
    bool boundsValid_ = false;
};
