/*
 * Keeps an item's current and regular price in step while promotions start, repeat and end. The
 * price methods first ask PricedIn for the currency, then write through SetPrices, which leaves
 * the other currency at 0. The regular fields count only from the first rebate or SetPrice on;
 * until then the current price is the regular one.
 */
#include "game/economy/ShopItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr float kPercent = 100.0f;

// The discounted price, computed in single precision as the catalogue always has been, then rounded;
// a rebate above 100 percent must not overflow the integer.
int32_t discounted(int32_t price, int32_t percent) {
    const float factor = float(percent) / -kPercent + 1.0f;
    const float value = float(price) * factor + 0.5f;
    // Clamped as a double because the largest int32_t has no exact float. The cast then cuts off
    // the fraction, so the added 0.5 rounds: 99 at 50 percent gives 49.5 + 0.5, thus 50.
    const double clamped = std::clamp(double(value), double(std::numeric_limits<int32_t>::min()),
                                      double(std::numeric_limits<int32_t>::max()));
    return int32_t(clamped);
}

} // namespace

float ShopItem::GetXpReward() const {
    for (const RewardEntry& reward : rewards_)
        if (reward.GetType() == RET_XP) return reward.GetValue();
    return 0.0f;
}

bool ShopItem::ContainsItem(const std::string& id) const {
    return std::find(contents_.begin(), contents_.end(), id) != contents_.end();
}

ShopItem::Currency ShopItem::PricedIn() const {
    const int32_t hard = onPromotion_ ? regularHardPrice_ : hardPrice_;
    const int32_t soft = onPromotion_ ? regularSoftPrice_ : softPrice_;
    if (hard != 0) return Currency::Hard;
    if (soft != 0) return Currency::Soft;
    return Currency::None;
}

void ShopItem::SetPrices(Currency currency, int32_t current, int32_t regular) {
    const bool hard = currency == Currency::Hard;
    hardPrice_ = hard ? current : 0;
    regularHardPrice_ = hard ? regular : 0;
    softPrice_ = hard ? 0 : current;
    regularSoftPrice_ = hard ? 0 : regular;
}

void ShopItem::SetPrice(int32_t price) {
    const Currency currency = PricedIn();
    // A price of 0 makes the item free, and later calls then find no currency to price it in.
    if (currency != Currency::None) SetPrices(currency, price, price);
}

// A rebate applied while another runs discounts the regular price, never the discounted one: the
// refresher applies the running promotion again at every refresh.
void ShopItem::ApplyRebate(int32_t percent) {
    if (percent < 1) return;
    const Currency currency = PricedIn();
    if (currency == Currency::None) {
        onPromotion_ = false;
        rebate_ = 0;
        return;
    }
    const bool hard = currency == Currency::Hard;
    const int32_t regular =
        onPromotion_ ? (hard ? regularHardPrice_ : regularSoftPrice_) : (hard ? hardPrice_ : softPrice_);
    // With a regular price of 100, a rebate of 20 gives 80, and applying it again gives 80, not
    // 64.
    SetPrices(currency, discounted(regular, percent), regular);
    onPromotion_ = true;
    rebate_ = percent;
}

void ShopItem::EndPromotion() {
    // Without a rebate the regular price may still be 0, and restoring it would wipe out the
    // current price.
    if (rebate_ == 0) return;
    // Read before onPromotion_ is cleared: after a full rebate only the regular price still shows
    // the currency.
    const Currency currency = PricedIn();
    if (currency != Currency::None) {
        const int32_t regular = currency == Currency::Hard ? regularHardPrice_ : regularSoftPrice_;
        SetPrices(currency, regular, regular);
    }
    onPromotion_ = false;
    rebate_ = 0;
}
