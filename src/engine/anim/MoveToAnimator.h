#pragma once

#include "engine/anim/GameAnimator.h"
#include "engine/anim/NodeCallback.h"

#include <memory>

// Drives a node to a point: it speeds up while it is farther than its braking distance, then brakes,
// and stops exactly on the target. Speeds are in units per second.
class MoveToAnimator : public GameAnimator {
public:
    // The motion does not depend on the maximum speed; callers pass it for their own bookkeeping.
    MoveToAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target,
                   float initialSpeed, float maximumSpeed, float acceleration, float braking,
                   std::shared_ptr<NodeCallback> onArrived);

    // Puts the node on the start point at once.
    void onAttach(lumora::scene::ISceneNode* node) override;
    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    lumora::core::vector3df target_;
    lumora::core::vector3df start_;
    float speed_;
    float acceleration_;
    float braking_;
    bool finished_ = false;
    std::shared_ptr<NodeCallback> onArrived_;
};
