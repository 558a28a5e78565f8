#pragma once

#include "engine/camera/BaseCamera.h"

#include <boost/shared_ptr.hpp>

// Told once when a flight of the transition camera has ended.
class TransitionListener {
public:
    virtual ~TransitionListener() = default;
    virtual void OnTransitionEnded() = 0;
};

// Flies the view in a straight line from where a camera stands to a goal, its look-at point sliding to
// the goal's line of sight, slower near both ends; arrives in one update and reports in the next.
class TransitionCamera : public BaseCamera {
public:
    using Vector = lumora::core::vector3df;
    // The slowest share of the speed, also at the very ends of the way.
    static constexpr float kSpeedFloor = 0.1f;

    TransitionCamera();

    // Starts a new flight from the camera (look-ahead k times the way, speed in units per millisecond,
    // ease distance); any listener is dropped.
    void Start(const lumora::scene::CCameraSceneNode& from, const Vector& goalLook,
               const Vector& goalPosition, float lookAhead, float speed, float easeDistance);
    // Takes the field of view of `from` and flies to the other camera's place and look-at point.
    void StartFrom(const lumora::scene::CCameraSceneNode& from, const lumora::scene::CCameraSceneNode& to,
                   float lookAhead, float speed, float easeDistance);
    // Set after the start, which empties it.
    void SetListener(const boost::shared_ptr<TransitionListener>& listener) { listener_ = listener; }
    bool IsFinished() const { return finished_; }

    void Update(uint64_t milliseconds) override;
    void TakeOver(BaseCamera*) override {}

private:
    Vector initialLook_;
    Vector startPosition_;
    Vector finalLook_;
    Vector goalPosition_;
    Vector lookDirection_;
    float lookDistance_ = 0.0f;
    float speed_ = 0.0f;
    float easeDistance_ = 0.0f;
    bool finished_ = true;
    bool arrived_ = false;
    boost::shared_ptr<TransitionListener> listener_;
};
