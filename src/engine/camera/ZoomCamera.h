#pragma once

#include "engine/camera/CameraKeys.h"
#include "engine/camera/GameCamera.h"

#include <cstdint>

// The island camera: follows a pivot on the ground that drags move within bounds, zooms by pinch
// within the constants' limits, scrolls by itself near the screen edges, and announces every zoom.
class ZoomCamera : public GameCamera {
public:
    // Keyboard keys: zoom in and out, turn left and right, tilt down and up.
    enum Key : int32_t {
        KEY_ZOOM_IN = CameraKeys::KEY_36,
        KEY_TURN_LEFT = CameraKeys::KEY_37,
        KEY_ZOOM_OUT = CameraKeys::KEY_38,
        KEY_TURN_RIGHT = CameraKeys::KEY_39,
        KEY_PITCH_DOWN = CameraKeys::KEY_84,
        KEY_PITCH_UP = CameraKeys::KEY_85,
    };
    struct Bounds {
        float minX;
        float maxX;
        float minZ;
        float maxZ;
    };

    ZoomCamera(const Vector& viewDirection, float zoom, float panSensitivity);

    // Clamped to the limits (the maximum last); "zoomChanged" goes out on every call.
    void SetZoom(float zoom) override;
    void SetBounds(float minX, float maxX, float minZ, float maxZ) { bounds_ = {minX, maxX, minZ, maxZ}; }
    const Bounds& GetBounds() const { return bounds_; }
    // Moves the followed node across the view, x and z kept in the bounds each on its own.
    void Pan(float dx, float dy);
    void Pitch(float degrees);
    void Turn(float degrees);

    // Sets the four edge flags from a screen position against the main window's margins.
    void SetEdgeScroll(int32_t x, int32_t y);
    void ClearEdgeScroll() { edge_ = EdgeFlags(); }
    bool IsEdgeScrolling() const { return edge_.left || edge_.right || edge_.top || edge_.bottom; }

    void Update(uint64_t milliseconds) override;
    void TakeOver(BaseCamera*) override { SetZoom(zoom_); }
    bool OnCameraInput(twf::CoreEvent* record) override;
    virtual bool OnPinch(twf::CoreEvent* record);

    bool IsKeyPressed(int32_t key) const { return keys_.IsPressed(key); }

private:
    struct EdgeFlags {
        bool left = false;
        bool right = false;
        bool top = false;
        bool bottom = false;
    };

    // Sets the position to the look-at point plus the back vector.
    void StandBack();

    CameraKeys keys_;
    EdgeFlags edge_;
    float panSensitivity_;
    Bounds bounds_;
};
