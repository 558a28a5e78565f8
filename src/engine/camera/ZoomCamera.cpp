/*
 * Turns touches, pinches, held keys and edge flags into changes of the zoom, the view direction
 * and the followed node's position. Panning moves the node, not the camera, which catches up when
 * GameCamera::Update runs at the end of Update. Pitch and Turn instead swing the camera around the
 * current look-at point at once. Zoom changes made here go through SetZoom, which keeps the limits
 * and tells the listeners and the ambience.
 */
#include "engine/camera/ZoomCamera.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraTurns.h"

#include "twf/app/App.h"
#include "twf/input/InputEvents.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr float kKeyZoomPerMs = 0.01f;
constexpr float kKeyTurnDegreesPerMs = 0.05f;
constexpr float kKeyPitchDegreesPerMs = 0.05f;
constexpr float kCornerScrollShare = 0.707f;
constexpr float kPanScale = 25.0f;
constexpr float kPinchUnits = 1000.0f;
constexpr float kPinchLimit = 2.0f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfCircle = 180.0f;
const char* const kZoomChanged = "zoomChanged";

// v' = v + 2w (qv × v) + 2 qv × (qv × v)
GameCamera::Vector Rotate(const GameCamera::Vector& v, const GameCamera::Vector& qv, float w) {
    const GameCamera::Vector first = qv.crossProduct(v);
    return v + first * (2.0f * w) + qv.crossProduct(first) * 2.0f;
}

} // namespace

// The zoom is stored as given; the limits first apply when SetZoom runs, for instance from
// TakeOver. The bounds stay practically open until SetBounds.
ZoomCamera::ZoomCamera(const Vector& viewDirection, float zoom, float panSensitivity)
    : GameCamera(viewDirection, zoom),
      panSensitivity_(panSensitivity), bounds_{-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX} {}

void ZoomCamera::SetZoom(float zoom) {
    const float minimum = ConstantFloat(ConstantId::ZoomMin);
    const float maximum = ConstantFloat(ConstantId::ZoomMax);
    zoom_ = zoom;
    if (zoom_ < minimum) zoom_ = minimum;
    if (maximum < zoom_) zoom_ = maximum;
    // Computed from the clamped zoom, so it matches the distance really used. A share of 0.25
    // between scales of 1 and 2 announces 1.25.
    const float share = ZoomShare(zoom_ - minimum);
    const float low = ConstantFloat(ConstantId::PickupScaleMin);
    const float high = ConstantFloat(ConstantId::PickupScaleMax);
    const float scale = low + share * (high - low);
    SendCameraEvent(kZoomChanged, scale);
    FeedAmbience(share);
}

void ZoomCamera::StandBack() {
    setPosition(getTarget() + GetBackVector());
}

// Positive dx moves the node against the view's right and positive dy moves it forward, so the
// scene appears to go along with a drag.
void ZoomCamera::Pan(float dx, float dy) {
    Vector right = viewDirection_.crossProduct(getUpVector());
    right.normalize();
    // Flattened before normalising, so a steep view pans as far per step as a shallow one.
    Vector forward(viewDirection_.X, 0.0f, viewDirection_.Z);
    forward.normalize();
    lumora::scene::ISceneNode* node = GetTarget().get();
    if (!node) return;
    const Vector p = node->getPosition();
    Vector moved(p.X - dx * right.X + dy * forward.X, p.Y - dx * right.Y,
                 p.Z - dx * right.Z + dy * forward.Z);
    if (moved.X < bounds_.minX)
        moved.X = bounds_.minX;
    else if (moved.X > bounds_.maxX)
        moved.X = bounds_.maxX;
    if (moved.Z < bounds_.minZ)
        moved.Z = bounds_.minZ;
    else if (moved.Z > bounds_.maxZ)
        moved.Z = bounds_.maxZ;
    // Only the node moves here; the camera's own position waits for the next follow.
    node->setPosition(moved);
}

void ZoomCamera::Pitch(float degrees) {
    // A quaternion holds half the angle of its turn: 60 degrees gives 0.524 radians here.
    const float half = degrees * kPi / kHalfCircle * 0.5f;
    const Vector axis = viewDirection_.crossProduct(getUpVector());
    const Vector qv = axis * std::sin(half);
    const float w = std::cos(half);
    // The direction and the up vector go through the same rotation, built before either changes,
    // so they stay at right angles.
    viewDirection_ = Rotate(viewDirection_, qv, w);
    setUpVector(Rotate(getUpVector(), qv, w));
    StandBack();
}

// Turns about the vertical axis, so the heights of the direction and the up vector, and with them
// the tilt, stay as they were.
void ZoomCamera::Turn(float degrees) {
    const double radians = degrees * camera_turns::kDegreesToRadians;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    setUpVector(camera_turns::TurnXZ(getUpVector(), c, s));
    viewDirection_ = camera_turns::TurnXZ(viewDirection_, c, s);
    StandBack();
}

void ZoomCamera::SetEdgeScroll(int32_t x, int32_t y) {
    int32_t width = 0;
    int32_t height = 0;
    if (twf::App* app = twf::App::getInstance()) app->getWindowSize(&width, &height, 0);
    const float margin = ConstantFloat(ConstantId::EdgeScrollMargin);
    // The margin is a share of the window: 0.05 of a width of 1000 gives 50, so x below 50 scrolls
    // left and x above 950 scrolls right.
    const int32_t mx = int32_t(std::clamp(float(width) * margin, 0.0f, float(width)));
    const int32_t my = int32_t(std::clamp(float(height) * margin, 0.0f, float(height)));
    edge_.left = x < mx;
    edge_.right = x > width - mx;
    edge_.top = y < my;
    edge_.bottom = y > height - my;
}

// Keys and edge scrolling act before the base update, so the camera follows the pivot's new place
// in the same frame.
void ZoomCamera::Update(uint64_t milliseconds) {
    const float t = float(milliseconds);
    if (IsKeyPressed(KEY_ZOOM_IN)) SetZoom(zoom_ - kKeyZoomPerMs * t);
    if (IsKeyPressed(KEY_ZOOM_OUT)) SetZoom(zoom_ + kKeyZoomPerMs * t);
    if (IsKeyPressed(KEY_TURN_RIGHT)) Turn(kKeyTurnDegreesPerMs * t);
    if (IsKeyPressed(KEY_TURN_LEFT)) Turn(-kKeyTurnDegreesPerMs * t);
    if (IsKeyPressed(KEY_PITCH_DOWN)) Pitch(-kKeyPitchDegreesPerMs * t);
    if (IsKeyPressed(KEY_PITCH_UP)) Pitch(kKeyPitchDegreesPerMs * t);
    float step = ConstantFloat(ConstantId::EdgeScrollSpeed) * t;
    // In a corner two pans at right angles add up; 0.707 of each makes the diagonal about as long
    // as a single step.
    if ((edge_.left || edge_.right) && (edge_.top || edge_.bottom)) step *= kCornerScrollShare;
    if (edge_.left) Pan(step, 0.0f);
    if (edge_.right) Pan(-step, 0.0f);
    if (edge_.top) Pan(0.0f, step);
    if (edge_.bottom) Pan(0.0f, -step);
    GameCamera::Update(milliseconds);
}

bool ZoomCamera::OnPinch(twf::CoreEvent* record) {
    // The record holds the pinch's scale: above one the fingers spread and the view comes closer, below
    // one (a wheel turned down) it draws back.
    const float change = (float(static_cast<const twf::TouchEvent*>(record)->x) - kPinchUnits) / kPinchUnits;
    // A record value of 1250 is a change of 0.25, which takes a quarter of the pinch factor off
    // the zoom distance. The clamp limits what one event can do to twice that factor.
    const float d = std::clamp(change, -kPinchLimit, kPinchLimit);
    SetZoom(zoom_ - d * ConstantFloat(ConstantId::PinchZoomFactor));
    return true;
}

bool ZoomCamera::OnCameraInput(twf::CoreEvent* record) {
    switch (record->type) {
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED: {
        const auto* touch = static_cast<const TouchGesture*>(record);
        if (touch->dragging) {
            // Dividing by the zoom makes drags reach further from afar: with a sensitivity of 1, a
            // step of 10 pans 10 units at zoom 25 and 20 units at zoom 50.
            const float k = panSensitivity_ * kPanScale / zoom_;
            Pan(float(touch->stepX) / k, float(touch->stepY) / k);
            return true;
        }
        // A touch that begins or moves without dragging is reported as not handled; only its end
        // goes on to the input layer.
        if (record->type != twf::IET_TOUCHPAD_ENDED) return false;
        if (services_.gestures) services_.gestures->PopInputLayer();
        return true;
    }
    case twf::IET_KEY_PRESSED:
    case twf::IET_KEY_RELEASED:
        return keys_.OnKey(*record);
    case twf::IET_TOUCHPAD_PINCH:
        // The function may be empty, and calling an empty std::function throws, so it is tested
        // first. While a menu is open the pinch is left unhandled and the zoom stays.
        if (services_.isMenuOpen && services_.isMenuOpen()) return false;
        return OnPinch(record);
    default:
        return false;
    }
}
