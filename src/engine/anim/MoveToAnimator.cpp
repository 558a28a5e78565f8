/*
 * Drives a node in a straight line to its target, choosing between acceleration and braking frame
 * by frame. The distance is measured afresh from the node's position, while the speed carries over
 * between frames. The call after the one that lands marks the animator finished and notifies the
 * callback.
 */
#include "engine/anim/MoveToAnimator.h"

#include "engine/anim/AnimatorTime.h"

MoveToAnimator::MoveToAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target,
                               float initialSpeed, float maximumSpeed, float acceleration, float braking,
                               std::shared_ptr<NodeCallback> onArrived)
    : target_(target), start_(start), speed_(initialSpeed), acceleration_(acceleration), braking_(braking),
      onArrived_(std::move(onArrived)) {}

void MoveToAnimator::onAttach(lumora::scene::ISceneNode* node) {
    GameAnimator::onAttach(node);
    node->setPosition(start_);
}

void MoveToAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    if (finished_) {
        MarkFinished();
        NotifyArrival(onArrived_, node);
        return;
    }
    const float dt = ToSeconds(timeMs);
    const lumora::core::vector3df position = node->getPosition();
    const lumora::core::vector3df toTarget = target_ - position;
    const float distance = toTarget.getLength();
    const lumora::core::vector3df direction = distance > 0.0f ? toTarget * (1.0f / distance) : toTarget;

    // Without braking a moving node's braking distance is minus infinity: it keeps accelerating.
    const float brakingDistance = speed_ * speed_ / (-2.0f * braking_);
    // Braking is a negative acceleration: at speed 10 and braking -5 the braking distance is 100 /
    // 10 = 10, so the node brakes from 10 units out.
    speed_ += (brakingDistance < distance ? acceleration_ : braking_) * dt;
    // A speed below zero means the braking ended short of the target; the node is then placed on
    // it instead of moving backwards.
    if (speed_ * dt >= distance || speed_ < 0.0f) {
        finished_ = true;
        node->setPosition(target_);
    } else {
        node->setPosition(position + direction * (speed_ * dt));
    }
}
