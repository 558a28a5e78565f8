#pragma once

#include "engine/anim/GameAnimator.h"

// Lifts a collected pickup for a while, then hides it. Duration and speed are tuning constants.
class RiseAndHideAnimator : public GameAnimator {
public:
    RiseAndHideAnimator();

    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override;

private:
    float elapsed_ = 0.0f; // milliseconds
    float duration_;       // milliseconds
    float riseSpeed_;      // units per millisecond
};
