/*
 * Derives the camera's place from a view direction, a zoom distance and a followed node, so
 * changing any of these takes effect at the next follow step. Update first animates the node, then
 * either places the camera at once or eases it along. Orbit works backwards: from a wanted place
 * around the node it computes the offset, zoom and direction that Follow turns into that place.
 */
#include "engine/camera/GameCamera.h"

#include "core/audio/AmbienceMixer.h"
#include "core/constants/ConstantsTable.h"
#include "engine/camera/CameraTurns.h"

#include <algorithm>
#include <cmath>

namespace {

const GameCamera::Vector kUp(0.0f, 1.0f, 0.0f);
// Both ends of an eased way take this many units to reach full speed.
constexpr float kEaseDistance = 3.0f;
// An angle in radians: its sine of 0.84 gives a cruising speed of about 0.0084 units per
// millisecond.
constexpr float kCruiseAngle = 1.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kSpeedScale = 0.01f; // units per millisecond at a sine of 1
constexpr float kSlowestSpeed = 0.0001f;

} // namespace

GameCamera::GameCamera(const Vector& viewDirection, float zoom) : zoom_(zoom) {
    SetViewDirection(Vector(viewDirection).normalize());
    services_ = CameraServices::FromGame();
}

void GameCamera::SetViewDirection(const Vector& direction) {
    viewDirection_ = direction;
    // Takes from the vertical its part along the direction. For (0, -0.6, 0.8) the result is (0,
    // 0.64, 0.48), at a right angle to the view but not of unit length.
    setUpVector(direction.crossProduct(kUp).crossProduct(direction));
}

float GameCamera::ZoomShare(float offset) {
    const float range = ConstantFloat(ConstantId::ZoomMax) - ConstantFloat(ConstantId::ZoomMin);
    // An empty zoom range has no share to give.
    return range == 0.0f ? 0.0f : offset / range;
}

float GameCamera::GetZoomShare() const {
    return ZoomShare(zoom_ - ConstantFloat(ConstantId::ZoomMin));
}

void GameCamera::FeedAmbience(float share) {
    if (services_.ambience) services_.ambience->SetZoom(share);
}

void GameCamera::SetZoom(float zoom) {
    zoom_ = zoom;
    FeedAmbience(ZoomShare(zoom));
}

void GameCamera::SetTarget(const NodePtr& node) {
    // SmoothFollow measures the way already travelled from here, so a new target eases in again
    // from a slow start.
    followStart_ = getPosition();
    targetNode_ = node;
    arrived_ = false;
    targetOffset_ = Vector(0.0f, 0.0f, 0.0f);
}

void GameCamera::Follow() {
    if (targetNode_) {
        setTarget(targetNode_->getPosition() + targetOffset_);
        // Uses the look-at point set just before, so the order of these two calls matters.
        setPosition(getTarget() - viewDirection_ * zoom_);
        return;
    }
    setPosition(viewDirection_ * -zoom_);
    setTarget(Vector(0.0f, 0.0f, 0.0f));
}

void GameCamera::SmoothFollow(uint64_t milliseconds) {
    const Vector goal = targetNode_->getPosition() + targetOffset_ - viewDirection_ * zoom_;
    const Vector position = getPosition();
    const float toGo = goal.getDistanceFrom(position);
    const float travelled = position.getDistanceFrom(followStart_);
    const float nearerEnd = std::min(toGo, travelled);
    // Within the ease distance the angle grows towards a quarter circle: 1.5 units from the nearer
    // end gives 0.785, a sine of 0.707 and 0.00707 units per millisecond.
    const float angle = nearerEnd >= kEaseDistance ? kCruiseAngle : nearerEnd / kEaseDistance * kHalfPi;
    const float sine = std::sin(angle);
    // At the start nothing is travelled and the sine is 0; without the lowest speed the camera
    // would never leave.
    const float rate = sine < kSpeedScale ? kSlowestSpeed : sine * kSpeedScale;
    const float step = rate * float(milliseconds);
    // Also catches a distance of 0, which keeps the division below from dividing by zero.
    if (toGo <= step) {
        arrived_ = true;
        setPosition(goal);
    } else {
        setPosition(position + (goal - position) / toGo * step);
    }
    // The look-at point travels with the camera, so the view direction stays fixed on the way.
    setTarget(getPosition() + viewDirection_ * zoom_);
}

void GameCamera::Update(uint64_t milliseconds) {
    // Animated before the camera is placed, so the follow uses the node's new position. The time
    // is capped because the call is given 32 bits.
    if (targetNode_) targetNode_->animateAnimators(uint32_t(std::min<uint64_t>(milliseconds, UINT32_MAX)));
    if (smoothFollow_) {
        if (targetNode_) SmoothFollow(milliseconds);
        return;
    }
    Follow();
}

// Needs a followed node. The first step rotates (0, a, b) by the node's rotation; an unturned node
// gives exactly (0, a, b).
void GameCamera::Orbit(float angleDegrees, float a, float b, float c, float d) {
    const lumora::core::quaternion& q = targetNode_->getRotation();
    const Vector node = targetNode_->getAbsolutePosition();
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    const Vector v((2 * x * y - 2 * z * w) * a + (2 * x * z + 2 * y * w) * b,
                   (1 - 2 * x * x - 2 * z * z) * a + (2 * y * z - 2 * x * w) * b,
                   (2 * y * z + 2 * x * w) * a + (1 - 2 * x * x - 2 * y * y) * b);
    const double theta = angleDegrees * camera_turns::kDegreesToRadians;
    const float cosine = float(std::cos(theta));
    const float sine = float(std::sin(theta));
    const Vector swung(v.X * cosine - v.Z * sine, v.Y, v.X * sine + v.Z * cosine);
    const Vector away = node - swung;
    Vector side(-away.Z, 0.0f, away.X);
    side.normalize();
    const Vector offset = side * c + Vector(0.0f, d, 0.0f);
    targetOffset_ = offset;
    // Follow subtracts direction times zoom from the offset, and offset - (offset - swung) leaves
    // swung. An override of SetZoom that limits the length moves the camera along this same line.
    const Vector direction = offset - swung;
    SetZoom(direction.getLength());
    SetViewDirection(Vector(direction).normalize());
}
