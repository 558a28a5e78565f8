#include "game/ui/ShopItemsWidget.h"

#include "core/constants/ConstantsTable.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/ui/MenuQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;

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

// Whole seconds, rounded up, so that the display reaches 0 only when the time is up.
void ShopItemsWidget::ShowSecondsLeft() {
    const int32_t total = int32_t(std::ceil(secondsLeft_));
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d:%02d", total / kSecondsPerHour,
                  total % kSecondsPerHour / kSecondsPerMinute, total % kSecondsPerMinute);
    timeText_ = text;
}
