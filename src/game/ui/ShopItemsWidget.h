#pragma once

#include "engine/ui/WorldWidget.h"

#include <string>

class ItemInstance;

// Hours, minutes and seconds of a countdown, each truncated and of two digits at least ("01:02:05");
// a negative time reads as none.
std::string FormatCountdownText(float seconds);

// The floating widget over a coin maker: the ready look, or the time it still needs, counted down
// each frame. Constructed hidden; its anim and icon show and hide together.
class ShopItemsWidget : public WorldWidget {
public:
    // The item's id and the widget type the movie takes the item with.
    static constexpr int32_t kItemWidgetType = 1;

    // Attached to the item, whose shop name the time look shows.
    void SetTarget(ItemInstance* item);
    void ShowReady();
    void ShowTimeLeft(float seconds);
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void OnUpdate(float seconds) override;

    bool IsVisible() const { return visible_; }
    bool IsCountingDown() const { return countingDown_; }
    float GetSecondsLeft() const { return secondsLeft_; }
    const std::string& GetIcon() const { return icon_; }
    int32_t GetScale() const { return scale_; }
    const std::string& GetTitle() const { return title_; }
    // Hours, minutes and seconds of the time look; empty in the ready look.
    const std::string& GetTimeText() const { return timeText_; }

private:
    void ShowSecondsLeft();

    std::string itemName_;
    std::string icon_;
    std::string title_;
    std::string timeText_;
    float secondsLeft_ = 0.0f;
    int32_t scale_ = 0;
    bool countingDown_ = false;
    bool shown_ = false;
    bool visible_ = false;
};
