#pragma once

#include "game/behaviors/NeedBehaviour.h"

#include <memory>

class AnimationEndCallback;

// Carries its monster to the next evolution level: it waits for a touch, charges the need's start
// costs and evolves the monster in the frame it first runs.
class LevelUpBehaviour : public NeedBehaviour {
public:
    static constexpr const char* kClassName = "LevelUpBehaviour";

    LevelUpBehaviour();
    const char* GetName() const override { return kClassName; }

    void OnAttach() override;
    // The level-up itself: the evolution, its clip and effect, and the message, or the share panel at
    // the last level.
    void OnTick(float seconds) override;
    bool PlaySkipSound() override { return false; }
    void OnStartRefused() override {}
    void FocusShopItem() override;
};
