/*
 * Switches a floating widget between a ready look and a countdown, and keeps it above its target
 * item. SetTarget should come before ShowTimeLeft, which shows the name stored there. The
 * countdown state lives in the widget itself, so it runs on even when there is no clip.
 */
#include "game/behaviors/ShopItemsWidget.h"

#include "core/constants/ConstantsTable.h"
#include "core/strings/CountdownText.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/data/ShopItemName.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "lumora/scene/ISceneNode.h"

#include <algorithm>

namespace {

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
    // The pointer is not counted, and OnUpdate follows it each frame, so the item must stay alive
    // while it is the target.
    target_ = item;
    itemName_ = item && item->GetTemplate() ? item->GetTemplate()->GetName() : std::string();
    if (SwfAnim* anim = GetAnim()) {
        anim->SetId(item ? item->GetName() : std::string());
        anim->SetType(kItemWidgetType);
    }
    Attach(item);
}

void ShopItemsWidget::ShowReady() {
    // Stops OnUpdate from counting and from writing the time back over the cleared text.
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
    // A negative time counts as 0.
    secondsLeft_ = std::max(0.0f, seconds);
    if (SwfAnim* anim = GetAnim()) {
        anim->SetIconImage(constant(ConstantId::ShopWidgetCountdownIcon).GetString().c_str());
        anim->SetText(GetShopItemName(itemName_));
    }
    SetScale(constant(ConstantId::CloseUpWidgetScale).GetInt());
    // Fills in the time at once instead of leaving the old text until the next update.
    ShowSecondsLeft();
}

bool ShopItemsWidget::IsVisible() const {
    return GetAnim() && GetAnim()->IsVisible();
}

void ShopItemsWidget::OnDetach() {
    Hide();
    FloatingWidget::OnDetach();
}

void ShopItemsWidget::OnUpdate(float seconds) {
    // Without a target or its node the widget stays where it is.
    const lumora::scene::ISceneNode* node = target_ ? target_->GetSceneNodeRef().get() : nullptr;
    if (GetAnim() && node) {
        PlaceAbove(*node, constant(ConstantId::ShopWidgetHeight).GetFloat());
        UpdatePulse(seconds);
    }
    // The time look counts down with or without a clip to show it.
    if (!countingDown_) return;
    // Stops at 0: with 0.3 seconds left, a frame of 0.5 gives 0, not -0.2. The time look then
    // stays until ShowReady is called.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - seconds);
    ShowSecondsLeft();
}

void ShopItemsWidget::ShowSecondsLeft() {
    timeText_ = FormatCountdownText(secondsLeft_);
    if (SwfAnim* anim = GetAnim()) anim->SetSecondText(timeText_);
}
