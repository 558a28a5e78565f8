#pragma once

#include "engine/save/SaveableObject.h"
#include "game/behaviors/ShopItemsWidget.h"

#include <cstdint>

class ItemInstance;

// A coin maker's production: time accumulates while the home island runs; once it reaches the
// template's production time the ready widget shows, and a tap hands out the coins and starts again.
// A tap while producing shows the time left for a few seconds. Saved by reference under its class name.
class GeneratorBehavior : public SaveableObject {
public:
    static constexpr const char* kClassName = "GeneratorBehavior";
    // The requirement kind of coins collected from a coin maker.
    static constexpr int32_t kCoinsCollectedRequirement = 28;

    GeneratorBehavior() = default;
    ~GeneratorBehavior() override;
    GeneratorBehavior(const GeneratorBehavior&) = delete;
    GeneratorBehavior& operator=(const GeneratorBehavior&) = delete;

    const char* GetClassName() const override { return kClassName; }
    // The production time so far, as a float.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;

    // The coin maker the widget attaches to, in its ready look; not owned.
    void SetOwner(ItemInstance* owner);
    ItemInstance* GetOwner() const { return owner_; }
    // Seconds of frame time, scaled by the game's time scale while producing.
    void Update(float seconds);
    // The player tapped the coin maker.
    void Collect();
    void SetWidgetVisible(bool visible) { widget_.SetVisible(visible); }

    float GetProduction() const { return production_; }
    // The production seconds still to go, as the time-left display shows them; 0 once produced.
    float GetTimeLeft() const;
    void SetProduction(float seconds) { production_ = seconds; }
    bool IsFull() const { return full_; }
    const ShopItemsWidget& GetWidget() const { return widget_; }

private:
    // The template's production time; 0 without one.
    float ProductionTime() const;
    void HideWidget();
    void ShowWidget();
    void HandOutCoins();

    float production_ = 0.0f;
    ItemInstance* owner_ = nullptr;
    float displayTimer_ = -1.0f;
    bool full_ = false;
    ShopItemsWidget widget_;
};
