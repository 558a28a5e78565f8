#pragma once

#include "engine/camera/BaseCamera.h"
#include "engine/camera/CameraServices.h"

#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

// Follows a scene node: looks at the node plus an offset from a fixed direction and distance, placed
// at once or eased towards, and swung around the node by an orbit.
class GameCamera : public BaseCamera {
public:
    using Vector = lumora::core::vector3df;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // The direction is normalised unless its length is 0.
    GameCamera(const Vector& viewDirection, float zoom);

    // The start of the way is the camera's current position; the offset returns to zero.
    void SetTarget(const NodePtr& node);
    NodePtr GetTarget() const { return targetNode_; }
    float GetZoom() const { return zoom_; }
    // Feeds the ambience with the zoom as a share of the island's zoom range, unclamped.
    virtual void SetZoom(float zoom);
    // The offset from the nearest zoom (constants 255, 256) as a share of the range; 0 for an empty range.
    static float ZoomShare(float offset);
    // The share of the camera's own zoom.
    float GetZoomShare() const;
    void SetSmoothFollow(bool smooth) { smoothFollow_ = smooth; }
    bool HasArrived() const { return arrived_; }
    const Vector& GetViewDirection() const { return viewDirection_; }
    const Vector& GetTargetOffset() const { return targetOffset_; }
    // From the look-at point back to the camera.
    Vector GetBackVector() const { return viewDirection_ * -zoom_; }

    // Places the camera at once.
    void Follow();
    // Eases towards the follow position: slow near both ends of the way, snapping at the end.
    void SmoothFollow(uint64_t milliseconds);
    // Swings the view around the followed node (angle in degrees, height a, distance b, side offset c,
    // lift d); a following Follow stands at node + W, looking at node + O.
    void Orbit(float angleDegrees, float a, float b, float c, float d);

    void Update(uint64_t milliseconds) override;
    void TakeOver(BaseCamera*) override {}

    void SetServices(const CameraServices& services) { services_ = services; }

protected:
    // Keeps the up vector perpendicular to the view direction, in its vertical plane, upwards.
    void SetViewDirection(const Vector& direction);
    // Sends the share of the zoom range to the ambience, or 0 when the range is empty.
    void FeedAmbience(float share);

    Vector viewDirection_;
    float zoom_;
    CameraServices services_;

private:
    NodePtr targetNode_;
    Vector targetOffset_{0.0f, 0.0f, 0.0f};
    Vector followStart_{0.0f, 0.0f, 0.0f};
    bool smoothFollow_ = false;
    bool arrived_ = false;
};
