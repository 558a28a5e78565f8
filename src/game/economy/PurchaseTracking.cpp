/*
 * Supplies the two halves of a purchase report: where the shop was opened from, and one tracking
 * call per price paid.
 */
#include "game/economy/PurchaseTracking.h"

#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/Shop.h"

namespace {

constexpr int32_t kOpenedByButton = 1, kOpenedByGoal = 2;
constexpr int32_t kButtonOrigin = 24885, kGoalOrigin = 32151, kUnknownOrigin = -1;
constexpr int32_t kSoftCurrency = 0, kHardCurrency = 1;

} // namespace

int32_t TakePurchaseOrigin() {
    GameServices* game = GameServices::Get();
    Shop* shop = game ? game->GetShop() : nullptr;
    if (!shop) return kUnknownOrigin;
    const int32_t openedFrom = shop->GetOpenedFrom();
    // Reset after reading, so a second call before a new origin is recorded returns -1 instead of
    // reporting the same opening twice.
    shop->SetOpenedFrom(0);
    switch (openedFrom) {
    case kOpenedByButton:
        return kButtonOrigin;
    case kOpenedByGoal:
        return kGoalOrigin;
    default:
        return kUnknownOrigin;
    }
}

void TrackPaidPrices(int32_t itemNumber, int32_t code, int32_t origin, int32_t softPrice, int32_t hardPrice) {
    // A price of 0 or less sends nothing: soft 100 with hard 0 makes one call, with currency 0 and
    // amount 100.
    if (softPrice >= 1) TrackingEvents::TrackPurchase(itemNumber, code, origin, kSoftCurrency, softPrice);
    if (hardPrice >= 1) TrackingEvents::TrackPurchase(itemNumber, code, origin, kHardCurrency, hardPrice);
}
