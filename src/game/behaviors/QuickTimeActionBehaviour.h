#pragma once

#include "game/behaviors/NeedBehaviour.h"

// A short offer: a touch on the monster within the window satisfies the need at once with its
// rewards; otherwise the offer lapses.
class QuickTimeActionBehaviour : public NeedBehaviour {
public:
    static constexpr const char* kClassName = "QuickTimeActionBehaviour";

    explicit QuickTimeActionBehaviour(const std::string& needId);
    const char* GetName() const override { return kClassName; }

    // The need's fields, then the window.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;
    // The window starts again from the need template's duration.
    void OnAttach() override;
    // The window runs whatever the state; at 0 the offer is cancelled.
    void Update(float seconds) override;
    // Done at once.
    void Start() override;
    bool PlaySkipSound() override { return false; }
    // The skip button hidden and the mini-shop folded: an offer has nothing to buy.
    void FocusShopItem() override;

    void ExtendWindow(float seconds) { window_ += seconds; }
    float GetWindow() const { return window_; }

private:
    float window_ = 0.0f;
};
