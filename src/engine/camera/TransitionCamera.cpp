/*
 * Start fixes the two ends of the flight and of the look-at point's own straight path; Update then
 * advances the position by time and the look-at point by the share of the way flown. Arrival takes
 * two updates: one snaps to the goal, the next marks the flight finished and tells the listener.
 */
#include "engine/camera/TransitionCamera.h"

#include "engine/camera/CameraTurns.h"

#include <algorithm>

TransitionCamera::TransitionCamera() = default;

void TransitionCamera::Start(const lumora::scene::CCameraSceneNode& from, const Vector& goalLook,
                             const Vector& goalPosition, float lookAhead, float speed, float easeDistance) {
    speed_ = speed;
    easeDistance_ = easeDistance;
    startPosition_ = from.getAbsolutePosition();
    const Vector ahead = camera_turns::Normalised(from.getTarget() - startPosition_);
    const float way = goalPosition.getDistanceFrom(startPosition_);
    // The first look-at point lies ahead in proportion to the flight: a look-ahead of 0.5 on a way
    // of 100 puts it 50 units away.
    initialLook_ = startPosition_ + ahead * lookAhead * way;
    setPosition(startPosition_);
    setTarget(initialLook_);
    goalPosition_ = goalPosition;
    // One unit beyond the goal position, along the goal's line of sight.
    finalLook_ = goalPosition + camera_turns::Normalised(goalLook - goalPosition);
    lookDistance_ = finalLook_.getDistanceFrom(initialLook_);
    lookDirection_ = camera_turns::Normalised(finalLook_ - initialLook_);
    finished_ = false;
    arrived_ = false;
    listener_.reset();
}

void TransitionCamera::StartFrom(const lumora::scene::CCameraSceneNode& from,
                                 const lumora::scene::CCameraSceneNode& to, float lookAhead, float speed,
                                 float easeDistance) {
    setFovy(from.getFovy());
    Start(from, to.getTarget(), to.getAbsolutePosition(), lookAhead, speed, easeDistance);
}

void TransitionCamera::Update(uint64_t milliseconds) {
    if (arrived_) {
        // Reset before the call: the listener may start the next flight.
        boost::shared_ptr<TransitionListener> listener;
        listener.swap(listener_);
        // Set before the call, so that a Start made by the listener can clear it again and have
        // the last word.
        finished_ = true;
        if (listener) listener->OnTransitionEnded();
        return;
    }
    const Vector position = getPosition();
    const float left = goalPosition_.getDistanceFrom(position);
    const float done = position.getDistanceFrom(startPosition_);
    const float nearerEnd = std::min(left, done);
    // With an ease distance of 10, 4 units from the nearer end gives 0.4. An ease distance of 0
    // never reaches the division.
    const float factor = easeDistance_ > nearerEnd ? nearerEnd / easeDistance_ : 1.0f;
    // The floor gets the flight moving at the start, where the distance done is 0.
    const float step = speed_ * std::max(factor, kSpeedFloor) * float(milliseconds);
    if (left <= step) {
        arrived_ = true;
        setPosition(goalPosition_);
        setTarget(finalLook_);
        return;
    }
    const Vector moved = position + (goalPosition_ - position) / left * step;
    setPosition(moved);
    const float whole = goalPosition_.getDistanceFrom(startPosition_);
    const float share = whole == 0.0f ? 1.0f : moved.getDistanceFrom(startPosition_) / whole;
    // After 25 of 100 units, the look-at point has covered a quarter of its path.
    setTarget(initialLook_ + lookDirection_ * lookDistance_ * share);
}
