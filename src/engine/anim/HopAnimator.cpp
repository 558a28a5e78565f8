/*
 * Moves a node over the ground towards its target step by step and lifts it along sine arcs on the
 * way. No progress is stored: each frame reads the node's own position, derives the share of the
 * way covered from it, and Lift turns that share into a height above the start.
 */
#include "engine/anim/HopAnimator.h"

#include "core/constants/ConstantsTable.h"
#include "lumora/math/MathUtil.h"

#include <cmath>

HopAnimator::HopAnimator(const lumora::core::vector3df& start, const lumora::core::vector3df& target)
    : start_(start), target_(target),
      length_(lumora::core::vector3df(target.X - start.X, target.Y, target.Z - start.Z).getLength()),
      height_(ConstantsTable::GetInstance().Get(ConstantId::HopHeight).GetFloat()),
      speed_(ConstantsTable::GetInstance().Get(ConstantId::HopSpeed).GetFloat()),
      singleHopLimit_(ConstantsTable::GetInstance().Get(ConstantId::HopDistanceLimit).GetFloat()) {}

// The sine is zero at both ends of an arc, and its absolute value folds the negative half of the
// two-arc wave upwards. With a height of 2, a long way peaks at 2 for progress 0.25 and at 1 for
// 0.75; a short way peaks once, at 1 for 0.5.
float HopAnimator::Lift(float progress) const {
    if (length_ < singleHopLimit_)
        return 0.5f * height_ * static_cast<float>(std::fabs(std::sin(lumora::core::PI64 * progress)));
    const float bounce = static_cast<float>(std::fabs(std::sin(2.0 * lumora::core::PI64 * progress)));
    return progress < 0.5f ? height_ * bounce : 0.5f * height_ * bounce;
}

void HopAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    // With nothing to cover, progress has no measure: the hop ends on the target at once.
    if (length_ <= 0.0f) {
        MarkFinished();
        node->setPosition(lumora::core::vector3df(target_.X, start_.Y, target_.Z));
        return;
    }
    const lumora::core::vector3df position = node->getPosition();
    const float distance =
        lumora::core::vector3df(position.X - target_.X, -target_.Y, position.Z - target_.Z).getLength();
    float step = speed_ * static_cast<float>(timeMs);
    // The clamp keeps a long frame from carrying the node past the target.
    if (step > distance) {
        MarkFinished();
        step = distance;
    }
    lumora::core::vector3df direction(target_.X - position.X, target_.Y, target_.Z - position.Z);
    direction.normalize();
    const float progress = (length_ - distance) / length_;
    node->setPosition(lumora::core::vector3df(position.X + direction.X * step, start_.Y + Lift(progress),
                                              position.Z + direction.Z * step));
}
