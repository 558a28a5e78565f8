#pragma once

#include "engine/ui/FloatingWidget.h"

#include <string>

class ItemInstance;

// The floating widget over a coin maker, on the HUD's monster-info clip: the ready look, or the time
// it still needs, counted down each frame. Its clip is taken at construction, hidden; attaching shows
// it and detaching hides it.
class ShopItemsWidget : public FloatingWidget {
public:
    // The widget type the movie takes the item with.
    static constexpr int32_t kItemWidgetType = 1;

    ShopItemsWidget();
    // The clip with its texts, bar and icon bound, the bar and icon hidden.
    void Setup();
    // Attached to the item, whose id the clip carries and whose shop name the time look shows.
    void SetTarget(ItemInstance* item);
    void ShowReady();
    void ShowTimeLeft(float seconds);
    // The owner's note that it wants the widget up.
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    bool IsVisible() const;

    void OnAttach() override { Show(); }
    void OnDetach() override;
    // Placed above the item, the icon's pulse, and the time look counted down.
    void OnUpdate(float seconds) override;

    bool IsCountingDown() const { return countingDown_; }
    float GetSecondsLeft() const { return secondsLeft_; }
    // Hours, minutes and seconds of the time look; empty in the ready look.
    const std::string& GetTimeText() const { return timeText_; }

private:
    void ShowSecondsLeft();

    ItemInstance* target_ = nullptr;
    std::string itemName_;
    std::string timeText_;
    float secondsLeft_ = 0.0f;
    bool countingDown_ = false;
    bool shown_ = false;
};
