#pragma once

#include "engine/anim/GameAnimator.h"

// Makes a node hop to a point along the ground, in one hop over short distances and in two (the
// second half as high) over longer ones. Height, speed and the distance limit are tuning constants.
class HopAnimator : public GameAnimator {
public:
    // The start's height is the ground the node hops on.
    HopAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target);

    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    float Lift(float progress) const;

    lumora::core::vector3df start_;
    lumora::core::vector3df target_;
    float length_;
    float height_;
    float speed_; // units per millisecond
    float singleHopLimit_;
};
