#include "game/ui/ShopItemsWidget.h"

#include "core/constants/ConstantsTable.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/ui/MenuQueries.h"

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

void ShopItemsWidget::SetTarget(ItemInstance* item) {
    itemName_ = item && item->GetTemplate() ? item->GetTemplate()->GetName() : std::string();
    Attach(item);
}

void ShopItemsWidget::ShowReady() {
    countingDown_ = false;
    icon_ = constant(ConstantId::ShopWidgetReadyIcon).GetString();
    scale_ = constant(ConstantId::WidgetScale).GetInt();
    title_.clear();
    timeText_.clear();
}

void ShopItemsWidget::ShowTimeLeft(float seconds) {
    countingDown_ = true;
    secondsLeft_ = std::max(0.0f, seconds);
    icon_ = constant(ConstantId::ShopWidgetCountdownIcon).GetString();
    scale_ = constant(ConstantId::CloseUpWidgetScale).GetInt();
    title_ = GetShopItemName(itemName_);
    ShowSecondsLeft();
}

void ShopItemsWidget::OnUpdate(float seconds) {
    if (!countingDown_) return;
    secondsLeft_ = std::max(0.0f, secondsLeft_ - seconds);
    ShowSecondsLeft();
}

std::string FormatCountdownText(float seconds) {
    // In single precision, each part truncated, as the countdown has always read.
    const float left = std::max(0.0f, seconds);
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
}
