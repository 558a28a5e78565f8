/*
 * Drives the floating widget of a shop item, which has a ready look and a countdown look.
 * SetTarget attaches it to an item, ShowReady and ShowTimeLeft choose the look, and OnUpdate
 * places the widget above the item and runs the clock. The flag countingDown_ links these steps:
 * only while it is set does OnUpdate change the time.
 */
#include "game/ui/ShopItemsWidget.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/ui/MenuQueries.h"
#include "lumora/scene/ISceneNode.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr size_t kCountdownBuffer = 32;

const Constant& constant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

} // namespace

ShopItemsWidget::ShopItemsWidget() {
    Setup();
}

void ShopItemsWidget::Setup() {
    AcquireInfoAnim();
}

void ShopItemsWidget::SetTarget(ItemInstance* item) {
    target_ = item;
    // A null item or one without a template gives an empty name, which ShowTimeLeft later uses for
    // its title. Set the target first.
    itemName_ = item && item->GetTemplate() ? item->GetTemplate()->GetName() : std::string();
    if (SwfAnim* anim = GetAnim()) {
        anim->SetId(item ? item->GetName() : std::string());
        anim->SetType(kItemWidgetType);
    }
    Attach(item);
}

void ShopItemsWidget::ShowReady() {
    countingDown_ = false;
    timeText_.clear();
    SetScale(constant(ConstantId::WidgetScale).GetInt());
    if (SwfAnim* anim = GetAnim()) {
        anim->SetIconImage(constant(ConstantId::ShopWidgetReadyIcon).GetString().c_str());
        anim->SetText("");
        anim->SetSecondText("");
    }
}

void ShopItemsWidget::ShowTimeLeft(float seconds) {
    countingDown_ = true;
    secondsLeft_ = std::max(0.0f, seconds);
    if (SwfAnim* anim = GetAnim()) {
        anim->SetIconImage(constant(ConstantId::ShopWidgetCountdownIcon).GetString().c_str());
        anim->SetText(GetShopItemName(itemName_));
    }
    SetScale(constant(ConstantId::CloseUpWidgetScale).GetInt());
    ShowSecondsLeft();
}

bool ShopItemsWidget::IsVisible() const {
    return GetAnim() && GetAnim()->IsVisible();
}

void ShopItemsWidget::OnDetach() {
    // Hidden before the base class detaches it, while the widget is still attached.
    Hide();
    FloatingWidget::OnDetach();
}

void ShopItemsWidget::OnUpdate(float seconds) {
    const lumora::scene::ISceneNode* node = target_ ? target_->GetSceneNodeRef().get() : nullptr;
    if (GetAnim() && node) {
        PlaceAbove(*node, constant(ConstantId::ShopWidgetHeight).GetFloat());
        UpdatePulse(seconds);
    }
    // The time look counts down with or without a clip to show it.
    if (!countingDown_) return;
    // Stops at zero but does not change the look; the text stays "00:00:00" until ShowReady is
    // called.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - seconds);
    ShowSecondsLeft();
}

std::string FormatCountdownText(float seconds) {
    // In single precision, each part truncated, as the countdown has always read.
    const float left = std::max(0.0f, seconds);
    // For example, 3725.9 seconds gives 1 hour and a rest of 125.9, then 2 minutes, then 5
    // seconds: "01:02:05". The fraction is cut, not rounded.
    const int32_t hours = int32_t(left / float(kSecondsPerHour));
    const float rest = left - float(hours) * float(kSecondsPerHour);
    const int32_t minutes = int32_t(rest / float(kSecondsPerMinute));
    const int32_t secs = int32_t(rest - float(minutes) * float(kSecondsPerMinute));
    char text[kCountdownBuffer];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", int(hours), int(minutes), int(secs));
    return text;
}

void ShopItemsWidget::ShowSecondsLeft() {
    timeText_ = FormatCountdownText(secondsLeft_);
    if (SwfAnim* anim = GetAnim()) anim->SetSecondText(timeText_);
}
