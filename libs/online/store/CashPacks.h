#pragma once

#include <cstdint>
#include <string>

class InGameAppStore;
class StoreItem;

// What the cash shop shows of a product pack: its scaled amount, its bonus, its price texts and its
// weight in the tab's list.

// The texts of a product's price: the price, the promotion price and the rebate (the last two empty
// when the store gives no regular price).
struct PackPriceTexts {
    std::string price;
    std::string promoPrice;
    std::string rebate;
    // Both price texts are there: the promotion price is shown, the price struck out.
    bool ShowsPromoPrice() const { return !price.empty() && !promoPrice.empty(); }
};
PackPriceTexts GetPackPriceTexts(const StoreItem& product);

// The amount a pack gives at the player's multiplier, rounded half up.
int32_t ScalePackAmount(int32_t amount, double multiplier);

// "+ N word" for a pack whose promotion amount is above its amount, N the scaled difference; empty
// otherwise.
std::string GetPackBonusText(const StoreItem& product, double multiplier, const std::string& word);

// The pack's weight from its position in the tab: the seventh and later weigh alike.
int32_t GetPackWeight(int32_t position);

// While the catalogue is being requested the shop has nothing to show: the store's spinner waits for
// it and the shop fills tab `tab` once it came. False when the catalogue is not being requested.
bool WaitForCatalogue(InGameAppStore& store, int32_t tab);
