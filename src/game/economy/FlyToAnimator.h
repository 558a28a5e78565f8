#pragma once

#include "engine/anim/GameAnimator.h"
#include "engine/anim/NodeCallback.h"

#include <memory>

class WorldEffects;

// Flies a pickup on a fixed arc, up above its origin and down to the target, and starts the landing
// effect there (when it has effects). It never holds its node nor marks itself finished: its owner takes it
// off the node, and until then the callback runs every frame after the arrival.
class FlyToAnimator : public GameAnimator {
public:
    FlyToAnimator(const lumora::core::vector3df& origin, const lumora::core::vector3df& target,
                  std::shared_ptr<NodeCallback> onArrived, WorldEffects* effects);

    void onAttach(lumora::scene::ISceneNode* node) override {}
    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    void Fly(lumora::scene::ISceneNode* node, float dt);

    lumora::core::vector3df target_;
    float horizontalAcceleration_;
    float horizontalSpeed_ = 0.0f;
    lumora::core::vector3df direction_;
    float gravity_;
    float verticalSpeed_;
    bool finished_ = false;
    std::shared_ptr<NodeCallback> onArrived_;
    WorldEffects* effects_;
};
