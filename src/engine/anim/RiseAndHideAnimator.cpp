/*
 * Raises a node at a steady speed until its time is up, then hides it and finishes.
 */
#include "engine/anim/RiseAndHideAnimator.h"

#include "core/constants/ConstantsTable.h"

RiseAndHideAnimator::RiseAndHideAnimator()
    : duration_(ConstantsTable::GetInstance().Get(ConstantId::PickUpRaiseDuration).GetFloat()),
      riseSpeed_(ConstantsTable::GetInstance().Get(ConstantId::PickUpRaiseSpeed).GetFloat()) {}

void RiseAndHideAnimator::animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) {
    elapsed_ += static_cast<float>(timeMs);
    // The frame that reaches the duration no longer lifts: with 500 ms and frames of 100, four
    // frames raise the node and the fifth hides it.
    if (elapsed_ < duration_) {
        lumora::core::vector3df position = node->getPosition();
        position.Y += static_cast<float>(timeMs) * riseSpeed_;
        node->setPosition(position);
        return;
    }
    MarkFinished();
    node->setVisible(false);
}
