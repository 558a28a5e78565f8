#pragma once

#include "online/store/StoreItem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A currency promotion of the store: the currency it is for, its text per language code and when it
// ends.
struct StorePromo {
    std::string currency;
    std::map<std::string, std::string> texts;
    // Microseconds since the epoch; none when the store gave no end.
    std::optional<int64_t> endTimeUs;
    // Null when the promotion has no text in that language.
    const char* GetText(const std::string& languageCode) const;
};

struct StoreCatalogue {
    std::vector<StoreItem> items;
    std::vector<StorePromo> promos;
};

// Reads the store's catalogue answer, a JSON object {"products": [...], "promotions": [...]}. Every
// product needs its "id" and "virtual_cash_type" texts; "amount" and "promo_amount" are whole numbers
// that fit 32 bits, prices are numbers of 0 or more. False with the reason on a damaged answer, more
// products or promotions than a store lists, or a product without its id. A promotion's "end_time" is
// whole seconds since the epoch, from 0 to the end of year 9999.
bool ParseStoreCatalogue(const std::string& body, StoreCatalogue& catalogue, std::string& error);
