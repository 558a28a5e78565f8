#pragma once

#include "engine/camera/BaseCamera.h"
#include "engine/camera/CameraKeys.h"

#include <cstdint>

// A free camera for looking around a scene: the second mouse button held turns the view with the
// mouse, six keys move it. Forward follows the whole view direction.
class FlyCamera : public BaseCamera {
public:
    using Vector = lumora::core::vector3df;
    static constexpr float kLookDistance = 500.0f;

    FlyCamera();

    // Up = right × (look-at point − position), normalised.
    void RecomputeUpVector();
    const Vector& GetRightVector() const { return rightVector_; }

    void Update(uint64_t milliseconds) override;
    // Takes the previous camera's place, up vector and view direction.
    void TakeOver(BaseCamera* previous) override;
    bool OnCameraInput(twf::CoreEvent* record) override;

protected:
    // The direction the forward and backward keys move along.
    virtual Vector Forward(const Vector& direction) const { return direction; }
    virtual float Speed(uint64_t milliseconds) const { return float(milliseconds) * 0.01f; }

private:
    struct Point {
        int16_t x = 0;
        int16_t y = 0;
    };

    // Turns the view by the cursor's way since the anchor; the view never tips over the vertical.
    Vector Look(Vector direction, float speed);
    void Move(const Vector& by);

    Vector rightVector_{-1.0f, 0.0f, 0.0f};
    bool lookActive_ = false;
    Point lookAnchor_;
    Point cursorPosition_;
    CameraKeys keys_;
};

// The free camera that keeps its height when moving forward and backward.
class WalkCamera : public FlyCamera {
protected:
    Vector Forward(const Vector& direction) const override;
    float Speed(uint64_t milliseconds) const override { return float(double(milliseconds) * 0.01); }
};
