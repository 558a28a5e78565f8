#pragma once

#include "engine/anim/GameAnimator.h"
#include "engine/anim/NodeCallback.h"

#include "lumora/math/Quaternion.h"

#include <memory>

// Throws a node on a ballistic arc from a start to a target point, landing after the horizontal
// distance divided by the horizontal speed; optionally tilts the node along the arc. Speeds are in
// units per second, gravity in units per second squared (negative pulls down).
class JumpAnimator : public GameAnimator {
public:
    JumpAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target,
                 float horizontalSpeed, float gravity, bool orient, std::shared_ptr<NodeCallback> onLanded);

    // Puts the node on the start point and turns the launch orientation towards the target.
    void onAttach(lumora::scene::ISceneNode* node) override;
    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    void Fly(lumora::scene::ISceneNode* node, float dt);
    // The orientation of the node landing at the target when seen from the position.
    lumora::core::quaternion LandingOrientation(const lumora::core::vector3df& position) const;

    lumora::core::vector3df target_;
    lumora::core::vector3df start_;
    lumora::core::quaternion launchOrientation_;
    lumora::core::quaternion heading_;
    float launchAngle_ = 0.0f;
    float gravity_;
    float verticalSpeed_;
    float launchVerticalSpeed_;
    float horizontalSpeed_;
    float height_;
    bool orient_;
    float flightTime_;
    float elapsed_ = 0.0f;
    bool finished_ = false;
    std::shared_ptr<NodeCallback> onLanded_;
};
