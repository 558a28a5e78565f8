#include "online/store/CashPacks.h"

#include "online/store/InGameAppStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int32_t kHeaviestWeight = 6;
// The bonus text's room, as the shop's text field takes it.
constexpr size_t kBonusTextSize = 128;
constexpr size_t kRebateTextSize = 32;
constexpr double kPercent = 100;

std::string Text(const char* text) {
    return text ? text : std::string();
}

} // namespace

PackPriceTexts GetPackPriceTexts(const StoreItem& product) {
    PackPriceTexts texts;
    if (const char* regular = product.GetStringProperty("localized_regular_price")) {
        texts.price = regular;
        texts.promoPrice = Text(product.GetStringProperty("localized_price"));
        // A regular price of 0 has no rebate to tell.
        const double regularPrice = product.GetNumberProperty("regular_price");
        if (regularPrice > 0) {
            char rebate[kRebateTextSize];
            std::snprintf(rebate, sizeof rebate, "-%2.0f%%",
                          (1 - product.GetNumberProperty("price") / regularPrice) * kPercent);
            texts.rebate = rebate;
        }
    } else {
        texts.price = Text(product.GetStringProperty("localized_price"));
    }
    return texts;
}

int32_t ScalePackAmount(int32_t amount, double multiplier) {
    const double scaled = std::floor(amount * multiplier + 0.5);
    // A multiplier out of all proportion still gives a number, never an undefined cast.
    if (!(scaled > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(scaled < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

std::string GetPackBonusText(const StoreItem& product, double multiplier, const std::string& word) {
    const int32_t amount = product.GetIntProperty("amount");
    const int32_t promoAmount = product.GetIntProperty("promo_amount");
    if (promoAmount < 1 || promoAmount <= amount) return std::string();
    // The scaled amounts may lie at both ends of the 32-bit range: their difference is taken wider.
    const int64_t difference =
        int64_t(ScalePackAmount(promoAmount, multiplier)) - ScalePackAmount(amount, multiplier);
    char bonus[kBonusTextSize];
    std::snprintf(bonus, sizeof bonus, "+ %lld %s", static_cast<long long>(difference), word.c_str());
    return bonus;
}

int32_t GetPackWeight(int32_t position) {
    return std::min(position, kHeaviestWeight);
}

bool WaitForCatalogue(InGameAppStore& store, int32_t tab) {
    if (store.GetState() != InGameAppStore::kRequestingCatalogue) return false;
    store.ShowActivityIndicator(tab);
    return true;
}
