#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace databin {
class FieldReader;
}

// The shop, gift and lottery records of data.bin (types 2, 3, 4, 13 and 16), as read.
struct ShopItemRecord {
    std::string id;
    std::string nameKey;
    std::string contentId;
    std::string subcategoryId;
    int32_t level = 0;
    int32_t softPrice = 0;
    int32_t hardPrice = 0;
    uint32_t softReward = 0;
    uint32_t xpReward = 0;
    int32_t order = 0;
    int32_t trackingId = 0;
    int32_t serverItemId = 0;
    std::string packName;
};

struct ShopCategoryRecord {
    std::string id;
    std::string nameKey;
    bool inShop = false;
    bool middleFlag = false;
    bool inBag = false;
    int32_t order = 0;
};

struct ShopSubcategoryRecord {
    std::string id;
    std::string label;
    std::string categoryId;
};

struct LotteryGiftRecord {
    std::string name;
    std::string giftId;
    std::array<float, 3> weights{};
};

struct GiftEntryRecord {
    std::string name;
    float weight = 0.0f;
    int32_t amount = 0;
};

namespace databin {

// Each reads its record's fields in file order; a damaged reader leaves the record unusable.
ShopItemRecord ReadShopItemRecord(FieldReader& reader);
ShopCategoryRecord ReadShopCategoryRecord(FieldReader& reader);
ShopSubcategoryRecord ReadShopSubcategoryRecord(FieldReader& reader);
LotteryGiftRecord ReadLotteryGiftRecord(FieldReader& reader);
GiftEntryRecord ReadGiftRecord(FieldReader& reader);

} // namespace databin
