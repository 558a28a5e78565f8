#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A product of the store's catalogue answer; members without a value are left out.
struct StoreProductRecord {
    std::optional<std::string> id;
    std::optional<std::string> cashType;
    std::optional<double> amount;
    std::optional<double> promoAmount;
    std::optional<double> price;
    std::optional<double> regularPrice;
    std::optional<std::string> localizedPrice;
    std::optional<std::string> localizedRegularPrice;
};

struct StorePromoRecord {
    std::string cashType;
    std::map<std::string, std::string> texts;
    // Seconds since the epoch.
    std::optional<double> endTime = std::nullopt;
};

// The catalogue answer as the store sends it: {"products": [...], "promotions": [...]}.
std::string storeCatalogueText(const std::vector<StoreProductRecord>& products,
                               const std::vector<StorePromoRecord>& promos = {});

// A product with the members every product has.
StoreProductRecord storeProduct(const std::string& id, const std::string& cashType, double amount,
                                double price);

} // namespace testsupport
