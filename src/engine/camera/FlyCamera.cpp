/*
 * Keeps no angles: each update derives the view direction from the look-at point and the position,
 * and writes the result back to them. Input events only record the held keys, the cursor and the
 * look button; Update applies them with the elapsed time. The right vector is the one piece of
 * orientation kept between updates, and the up vector is rebuilt from it at the end of each.
 */
#include "engine/camera/FlyCamera.h"

#include "engine/camera/CameraTurns.h"

#include "twf/input/InputEvents.h"

#include <cmath>

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kFullCircle = 360.0;
constexpr double kQuarterCircle = 90.0;
constexpr int32_t kFirstButton = 0;
constexpr int32_t kLookButton = 1;
const FlyCamera::Vector kStartTarget(0.0f, 0.0f, 500.0f);
const FlyCamera::Vector kStartPosition(0.0f, 0.0f, -20.0f);

// Corrects by one circle at most, which is enough for the atan2 results passed in: -45 becomes
// 315, and 360 becomes 0.
double WrapDegrees(double degrees) {
    if (degrees < 0.0) degrees += kFullCircle;
    if (degrees >= kFullCircle) degrees -= kFullCircle;
    return degrees;
}

} // namespace

// The start looks along +Z, which fits the initial right vector: (-1, 0, 0) × (0, 0, 520)
// normalises to an up vector of (0, 1, 0).
FlyCamera::FlyCamera() {
    setTarget(kStartTarget);
    setPosition(kStartPosition);
    RecomputeUpVector();
}

void FlyCamera::RecomputeUpVector() {
    setUpVector(camera_turns::Normalised(rightVector_.crossProduct(getTarget() - getPosition())));
}

void FlyCamera::TakeOver(BaseCamera* previous) {
    if (!previous) return;
    setPosition(previous->getPosition());
    setUpVector(previous->getUpVector());
    // The position is already the previous camera's here, so the difference is its view direction.
    // Only the distance to the look-at point changes, to kLookDistance.
    setTarget(getPosition() +
              camera_turns::Normalised(previous->getTarget() - getPosition()) * kLookDistance);
    // Direction × up is the inverse of RecomputeUpVector's right × direction, so the next update
    // arrives at a matching up vector.
    rightVector_ = camera_turns::Normalised((getTarget() - getPosition()).crossProduct(getUpVector()));
}

FlyCamera::Vector FlyCamera::Look(Vector d, float speed) {
    const float dx = float(cursorPosition_.x - lookAnchor_.x);
    const float dy = float(cursorPosition_.y - lookAnchor_.y);
    const double yaw = WrapDegrees(std::atan2(d.X, d.Z) * kRadiansToDegrees);
    // The angle from straight up, less a quarter circle: 0 is level and downwards is positive. A
    // view 45 degrees down gives 135 - 90 = 45; one 45 degrees up gives -45, wrapped to 315.
    const double pitch =
        WrapDegrees(std::atan2(std::sqrt(d.X * d.X + d.Z * d.Z), d.Y) * kRadiansToDegrees - kQuarterCircle);
    const double p = (pitch + dy * speed) * camera_turns::kDegreesToRadians;
    const double y = yaw * camera_turns::kDegreesToRadians;
    const Vector tipped = camera_turns::Normalised(
        Vector(float(std::cos(p) * std::sin(y)), float(-std::sin(p)), float(std::cos(p) * std::cos(y))));
    // Only a direction whose implied up vector still points upwards is taken.
    if (rightVector_.Z * tipped.X - rightVector_.X * tipped.Z > 0.0f) d = tipped;
    // The sideways turn applies to the right vector and the direction alike, so it happens even
    // when the tilt above was refused.
    const double a = dx * speed * camera_turns::kDegreesToRadians;
    const float c = float(std::cos(a));
    const float s = float(std::sin(a));
    rightVector_ = camera_turns::TurnXZ(rightVector_, c, s);
    d = camera_turns::TurnXZ(d, c, s);
    setTarget(getPosition() + d * kLookDistance);
    // Moving the anchor along makes the next update turn only by the cursor's newer movement.
    lookAnchor_ = cursorPosition_;
    return d;
}

// Shifting both points alike leaves the view direction unchanged, so Update can go on using the
// one it computed before the moves.
void FlyCamera::Move(const Vector& by) {
    setTarget(getTarget() + by);
    setPosition(getPosition() + by);
}

void FlyCamera::Update(uint64_t milliseconds) {
    Vector d = camera_turns::Normalised(getTarget() - getPosition());
    // Serves both as the distance moved and as degrees per cursor unit: 16 ms gives 0.16, so a
    // cursor way of 10 turns the view 1.6 degrees.
    const float speed = Speed(milliseconds);
    if (lookActive_) d = Look(d, speed);
    const Vector forward = Forward(d);
    if (keys_.IsPressed(CameraKeys::KEY_36)) Move(forward * speed);
    if (keys_.IsPressed(CameraKeys::KEY_38)) Move(forward * -speed);
    if (keys_.IsPressed(CameraKeys::KEY_39)) Move(rightVector_ * -speed);
    if (keys_.IsPressed(CameraKeys::KEY_37)) Move(rightVector_ * speed);
    if (keys_.IsPressed(CameraKeys::KEY_84)) Move(Vector(0.0f, speed, 0.0f));
    if (keys_.IsPressed(CameraKeys::KEY_85)) Move(Vector(0.0f, -speed, 0.0f));
    RecomputeUpVector();
}

bool FlyCamera::OnCameraInput(twf::CoreEvent* record) {
    switch (record->type) {
    case twf::IET_KEY_PRESSED:
    case twf::IET_KEY_RELEASED:
        return keys_.OnKey(*record);
    case twf::IET_MOUSE_BTN_DOWN:
    case twf::IET_MOUSE_BTN_UP:
    case twf::IET_MOUSE_MOVED:
    case twf::IET_MOUSE_WHEEL:
        break;
    default:
        return false;
    }
    // The cast relies on the switch above having let only mouse events through.
    const auto& mouse = static_cast<const twf::MouseEvent&>(*record);
    cursorPosition_ = {mouse.x, mouse.y};
    switch (record->type) {
    case twf::IET_MOUSE_MOVED:
        return true;
    case twf::IET_MOUSE_WHEEL:
        return false;
    default:
        break;
    }
    if (mouse.index == kFirstButton) return true;
    if (mouse.index != kLookButton) return false;
    lookActive_ = record->type == twf::IET_MOUSE_BTN_DOWN;
    // Taken anew on press and release, so cursor movement made while the button was up never turns
    // the view.
    lookAnchor_ = cursorPosition_;
    return true;
}

FlyCamera::Vector WalkCamera::Forward(const Vector& direction) const {
    // Height is dropped before normalising, so a steep view walks at full speed: (0, -0.8, 0.6)
    // becomes (0, 0, 1).
    return camera_turns::Normalised(Vector(direction.X, 0.0f, direction.Z));
}
