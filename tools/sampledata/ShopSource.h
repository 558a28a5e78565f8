#pragma once

#include "engine/pack/ShopRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// The land expansion price of one step (record 15).
struct LandPriceSource {
    uint32_t softPrice = 0;
    uint32_t friendPrice = 0;
};

// The shop catalogue, the gift and lottery tables and the land prices of the sample game database.
struct ShopSource {
    std::vector<ShopCategoryRecord> categories;
    std::vector<ShopSubcategoryRecord> subcategories;
    std::vector<ShopItemRecord> items;
    std::vector<GiftEntryRecord> gifts;
    std::vector<LotteryGiftRecord> lotteryGifts;
    std::vector<LandPriceSource> landPrices;
};

// Reads tab-separated "category", "subcategory", "item", "gift", "lottery" and "landprice" lines
// ("#" starts a comment; shop.tsv tells the fields). False with a message.
bool ReadShopSource(const std::string& path, ShopSource& source, std::string& error);
// Appends the records: categories, subcategories, items (parents before children), then the land
// prices, the gifts and the lottery gifts.
void AppendShopRecords(const ShopSource& source, std::string& bytes);

} // namespace sampledata
