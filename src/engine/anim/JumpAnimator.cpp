/*
 * Throws a node along an arc whose flight time is fixed at construction. Attaching puts the node
 * on the start and adds the heading to the launch orientation. Each frame then integrates gravity
 * into the height and covers the ground by dividing the way left by the time left. The frame that
 * lands only sets a flag; the next call marks the animator finished and notifies the callback.
 */
#include "engine/anim/JumpAnimator.h"

#include "engine/anim/AnimatorTime.h"
#include "engine/anim/Horizontal.h"

#include "lumora/math/MathUtil.h"

#include <cmath>

namespace {

// The rotation by twice the half angle about the horizontal axis across the direction: with the
// direction pointing at the target, a negative half angle leans the y axis towards the target.
lumora::core::quaternion Tilt(const lumora::core::vector3df& direction, float halfAngle) {
    const float s = std::sin(halfAngle);
    return lumora::core::quaternion(-direction.Z * s, 0.0f, direction.X * s, std::cos(halfAngle));
}

} // namespace

JumpAnimator::JumpAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target,
                           float horizontalSpeed, float gravity, bool orient,
                           std::shared_ptr<NodeCallback> onLanded)
    : target_(target), start_(start), gravity_(gravity), height_(start.Y), orient_(orient),
      onLanded_(std::move(onLanded)) {
    const float distance = HorizontalDistance(start, target);
    flightTime_ = distance / horizontalSpeed;
    // Solves rise = v * t + gravity * t * t / 2 for v. With 10 units to cover at speed 5, t is 2;
    // on level ground with gravity -10, v is (0 + 20) / 2 = 10.
    launchVerticalSpeed_ = ((target.Y - start.Y) - 0.5f * gravity * flightTime_ * flightTime_) / flightTime_;
    verticalSpeed_ = launchVerticalSpeed_;
    horizontalSpeed_ = flightTime_ > 0.0f ? distance / flightTime_ : distance;
    if (!orient) return;
    const lumora::core::vector3df direction = HorizontalDirection(start, target);
    lumora::core::vector3df launch(direction.X * horizontalSpeed_, launchVerticalSpeed_,
                                   direction.Z * horizontalSpeed_);
    launch.normalize();
    // The launch vector has unit length here, so its y is the cosine of the angle from the
    // vertical: equal horizontal and vertical speeds give 45 degrees, and Tilt gets minus 22.5.
    launchAngle_ = std::acos(launch.Y);
    launchOrientation_ = Tilt(direction, -launchAngle_ / 2.0f);
}

void JumpAnimator::onAttach(lumora::scene::ISceneNode* node) {
    GameAnimator::onAttach(node);
    node->setPosition(start_);
    const float turn = std::acos(-HorizontalDirection(start_, target_).X);
    heading_ = lumora::core::quaternion(0.0f, std::sin(turn / 2.0f), 0.0f, std::cos(turn / 2.0f));
    // Multiplied in place, so a second attach would apply the heading twice.
    launchOrientation_ = lumora::core::hamiltonProduct(launchOrientation_, heading_);
}

lumora::core::quaternion JumpAnimator::LandingOrientation(const lumora::core::vector3df& position) const {
    // Mirrors the launch angle: thrown at 45 degrees from the vertical, the node lands at 135,
    // pointing as far down as it once pointed up.
    const float halfAngle = -(lumora::core::PI - launchAngle_) / 2.0f;
    return lumora::core::hamiltonProduct(Tilt(HorizontalDirection(position, target_), halfAngle), heading_);
}

void JumpAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    if (finished_) {
        MarkFinished();
        NotifyArrival(onLanded_, node);
        return;
    }
    // Fly divides by the frame time, so a frame of zero length must not reach it.
    if (timeMs > 0) Fly(node, ToSeconds(timeMs));
}

void JumpAnimator::Fly(lumora::scene::ISceneNode* node, float dt) {
    elapsed_ += dt;
    const lumora::core::vector3df position = node->getPosition();
    const float distance = HorizontalDistance(position, target_);
    const float remaining = flightTime_ - elapsed_;
    // A late projectile closes the gap within the frame.
    horizontalSpeed_ = remaining > 0.0f ? distance / remaining : distance / dt + 1.0f;
    // True once the time left is no longer than this frame. When the flight is late, the extra 1
    // in the speed puts the step beyond the gap despite rounding.
    finished_ = horizontalSpeed_ * dt >= distance;
    verticalSpeed_ += gravity_ * dt;
    height_ += verticalSpeed_ * dt;
    if (finished_) {
        // Snapping to the target removes the error that stepwise integration leaves in the height.
        node->setPosition(target_);
        return;
    }
    node->setPosition(lumora::core::vector3df(position.X, height_, position.Z));
    const lumora::core::vector3df lifted = node->getPosition();
    node->setPosition(lifted + HorizontalDirection(lifted, target_) * (horizontalSpeed_ * dt));
    if (!orient_) return;
    // 0 at launch, 0.5 at the top of the arc, 1 when falling as fast as it was thrown.
    const float ratio = verticalSpeed_ / launchVerticalSpeed_;
    // With a launch speed of 10, climbing at 5 gives 0.25 and falling at -5 gives 0.75.
    const float fraction = verticalSpeed_ > 0.0f ? (1.0f - ratio) * 0.5f : 0.5f - ratio * 0.5f;
    node->setRotation(lumora::core::quaternion().slerp(launchOrientation_,
                                                       LandingOrientation(node->getPosition()), fraction));
}
