/*
 * Reads a tab-separated shop source into typed lists and turns those lists into binary records.
 * ReadShopSource splits each line and lets its first field choose the list it joins;
 * AppendShopRecords later walks the lists and adds one record for each element. ShopSource is the
 * only link between the two steps, so records can also be made from lists filled in another way.
 * Bad input is signalled by exceptions inside the reader and leaves it as a false result with a
 * message.
 */
#include "sampledata/ShopSource.h"

#include "sampledata/DataFile.h"

#include <stdexcept>

namespace sampledata {
namespace {

// These type numbers are written into the records, so changing one changes the output format.
constexpr uint8_t kShopItemRecord = 2;
constexpr uint8_t kShopCategoryRecord = 3;
constexpr uint8_t kShopSubcategoryRecord = 4;
constexpr uint8_t kLotteryGiftRecord = 13;
constexpr uint8_t kLandPriceRecord = 15;
constexpr uint8_t kGiftRecord = 16;
// The counts include the kind word in f[0]: a land price line has 3 fields, the word and two
// numbers.
constexpr size_t kCategoryFields = 7;
constexpr size_t kSubcategoryFields = 4;
constexpr size_t kItemFields = 14;
constexpr size_t kGiftFields = 4;
constexpr size_t kLotteryFields = 6;
constexpr size_t kLandPriceFields = 3;

using Fields = std::vector<std::string>;

// std::stoi throws on text that does not start with a number or does not fit an int;
// ReadShopSource turns that into its message.
int32_t Int(const std::string& text) {
    return std::stoi(text);
}

uint32_t Unsigned(const std::string& text) {
    return uint32_t(std::stoul(text));
}

// Flags are numbers, and just 1 means true; 0 or 2 gives false, while a word throws.
ShopCategoryRecord ReadCategory(const Fields& f) {
    NeedFieldCount(f, kCategoryFields);
    return ShopCategoryRecord{f[1], f[2], Int(f[3]) == 1, Int(f[4]) == 1, Int(f[5]) == 1, Int(f[6])};
}

ShopItemRecord ReadItem(const Fields& f) {
    NeedFieldCount(f, kItemFields);
    // "-" for an item that needs no content pack.
    const std::string pack = f[13] == "-" ? std::string() : f[13];
    // The values fill the struct by position, so the columns of a line must keep the order of the
    // struct's members.
    return ShopItemRecord{f[1],      f[2],           f[3],           f[4],       Int(f[5]),  Int(f[6]),
                          Int(f[7]), Unsigned(f[8]), Unsigned(f[9]), Int(f[10]), Int(f[11]), Int(f[12]),
                          pack};
}

LotteryGiftRecord ReadLotteryGift(const Fields& f) {
    NeedFieldCount(f, kLotteryFields);
    return LotteryGiftRecord{f[1], f[2], {std::stof(f[3]), std::stof(f[4]), std::stof(f[5])}};
}

// Checks the field count before indexing past f[0]. Lines of different kinds may be mixed freely,
// since each goes to its own list.
void ReadShopLine(const Fields& f, ShopSource& source) {
    const std::string& kind = f[0];
    if (kind == "category") {
        source.categories.push_back(ReadCategory(f));
    } else if (kind == "subcategory") {
        NeedFieldCount(f, kSubcategoryFields);
        source.subcategories.push_back(ShopSubcategoryRecord{f[1], f[2], f[3]});
    } else if (kind == "item") {
        source.items.push_back(ReadItem(f));
    } else if (kind == "gift") {
        NeedFieldCount(f, kGiftFields);
        source.gifts.push_back(GiftEntryRecord{f[1], std::stof(f[2]), Int(f[3])});
    } else if (kind == "lottery") {
        source.lotteryGifts.push_back(ReadLotteryGift(f));
    } else if (kind == "landprice") {
        NeedFieldCount(f, kLandPriceFields);
        source.landPrices.push_back(LandPriceSource{Unsigned(f[1]), Unsigned(f[2])});
    } else {
        // An unknown kind takes the same way out as a malformed number, so both end in one
        // message.
        throw std::invalid_argument(kind);
    }
}

void PutFlag(std::string& out, bool flag) {
    out += char(flag ? 1 : 0);
}

// The fields are gathered in their own string first, and the finished block is then passed on with
// its type. The order of the calls is the layout of the record, so a reader must take the fields
// in the same order.
void PutItem(std::string& bytes, const ShopItemRecord& item) {
    std::string fields;
    for (const std::string* text : {&item.id, &item.nameKey, &item.contentId, &item.subcategoryId})
        PutDataBinString(fields, *text);
    for (int32_t value : {item.level, item.softPrice, item.hardPrice})
        PutU32(fields, uint32_t(value));
    PutU32(fields, item.softReward);
    PutU32(fields, item.xpReward);
    for (int32_t value : {item.order, item.trackingId, item.serverItemId})
        PutU32(fields, uint32_t(value));
    PutDataBinString(fields, item.packName);
    PutDataBinRecord(bytes, kShopItemRecord, fields);
}

} // namespace

// Adds to what source already holds, so several files can be read into one. After a failure, the
// entries from the lines before the bad one remain.
bool ReadShopSource(const std::string& path, ShopSource& source, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        try {
            ReadShopLine(SplitFields(line.text, '\t'), source);
        } catch (const std::exception&) { // a number that is none, or a line of the wrong shape
            error =
                path + ":" + std::to_string(line.number) + ": not a shop, gift, lottery or land price line";
            return false;
        }
    }
    return true;
}

// Records come out grouped by kind, whatever the order of the lines: categories, subcategories,
// items, land prices, gifts, then lottery gifts. Within a kind the source order is kept. Nothing
// is cleared first, so bytes may already hold other records.
void AppendShopRecords(const ShopSource& source, std::string& bytes) {
    for (const ShopCategoryRecord& category : source.categories) {
        std::string fields;
        PutDataBinString(fields, category.id);
        PutDataBinString(fields, category.nameKey);
        PutFlag(fields, category.inShop);
        PutFlag(fields, category.middleFlag);
        PutFlag(fields, category.inBag);
        PutU32(fields, uint32_t(category.order));
        PutDataBinRecord(bytes, kShopCategoryRecord, fields);
    }
    for (const ShopSubcategoryRecord& subcategory : source.subcategories) {
        std::string fields;
        PutDataBinString(fields, subcategory.id);
        PutDataBinString(fields, subcategory.label);
        PutDataBinString(fields, subcategory.categoryId);
        PutDataBinRecord(bytes, kShopSubcategoryRecord, fields);
    }
    for (const ShopItemRecord& item : source.items)
        PutItem(bytes, item);
    // A land price record holds no index of its own, so its place among the others is all that
    // sets it apart.
    for (const LandPriceSource& price : source.landPrices) {
        std::string fields;
        PutU32(fields, price.softPrice);
        PutU32(fields, price.friendPrice);
        PutDataBinRecord(bytes, kLandPriceRecord, fields);
    }
    for (const GiftEntryRecord& gift : source.gifts) {
        std::string fields;
        PutDataBinString(fields, gift.name);
        // The weight is written as a float and the amount as a 32-bit integer, in the order of the
        // source columns.
        PutF32(fields, gift.weight);
        PutU32(fields, uint32_t(gift.amount));
        PutDataBinRecord(bytes, kGiftRecord, fields);
    }
    for (const LotteryGiftRecord& gift : source.lotteryGifts) {
        std::string fields;
        PutDataBinString(fields, gift.name);
        PutDataBinString(fields, gift.giftId);
        // The weights follow one another without a count; ReadLotteryGift fills three of them from
        // the source line.
        for (float weight : gift.weights)
            PutF32(fields, weight);
        PutDataBinRecord(bytes, kLotteryGiftRecord, fields);
    }
}

} // namespace sampledata
