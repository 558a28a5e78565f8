#include "game/economy/FlyToAnimator.h"

#include "core/constants/ConstantsTable.h"
#include "engine/anim/AnimatorTime.h"
#include "engine/anim/Horizontal.h"
#include "game/data/WorldEffects.h"

#include <cmath>

namespace {

// The arc: thrown up at 8 units per second against a gravity of 40, so that it tops 0.8 above the
// origin after 0.2 s, then falls to 0.35 above the target.
constexpr float kGravity = -40.0f;
constexpr float kLaunchSpeed = 8.0f;
constexpr float kRiseTime = kLaunchSpeed / -kGravity;
constexpr float kTopAboveOrigin = kLaunchSpeed * kLaunchSpeed / (-2.0f * kGravity);
constexpr float kEndAboveTarget = 0.35f;

// Seconds to fall the drop from rest, negative for a rise.
float FallTime(float drop) {
    // A level arc falls no distance, in no time.
    if (drop == 0.0f) return 0.0f;
    return drop / (0.5f * std::sqrt(-2.0f * kGravity * std::fabs(drop)));
}

} // namespace

FlyToAnimator::FlyToAnimator(const lumora::core::vector3df& origin, const lumora::core::vector3df& target,
                             std::shared_ptr<NodeCallback> onArrived, WorldEffects* effects)
    : target_(target), direction_(HorizontalDirection(origin, target)), gravity_(kGravity),
      verticalSpeed_(kLaunchSpeed), onArrived_(std::move(onArrived)), effects_(effects) {
    const float drop = origin.Y + kTopAboveOrigin - target.Y - kEndAboveTarget;
    const float flightTime = FallTime(drop) + kRiseTime;
    horizontalAcceleration_ = 2.0f * HorizontalDistance(origin, target) / (flightTime * flightTime);
}

void FlyToAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    if (finished_) {
        NotifyArrival(onArrived_, node);
        return;
    }
    if (timeMs > 0) Fly(node, ToSeconds(timeMs));
}

void FlyToAnimator::Fly(lumora::scene::ISceneNode* node, float dt) {
    verticalSpeed_ += gravity_ * dt;
    horizontalSpeed_ += horizontalAcceleration_ * dt;
    const lumora::core::vector3df position = node->getPosition();
    if (HorizontalDistance(position, target_) <= horizontalSpeed_ * dt) {
        finished_ = true;
        if (effects_)
            effects_->SpawnAt(ConstantsTable::GetInstance().Get(ConstantId::PickupLandFx).GetString(),
                              target_);
        return;
    }
    node->setPosition(position + direction_ * (horizontalSpeed_ * dt) +
                      lumora::core::vector3df(0.0f, verticalSpeed_ * dt, 0.0f));
}
