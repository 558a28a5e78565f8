/*
 * Turns the shop, lottery and gift data of data.bin into plain structs, one function for each
 * record type. The caller's FieldReader holds the position, and each call moves it on by one
 * record, so the functions share no state of their own. The order of the read statements is the
 * file layout: moving a line shifts values into the wrong members.
 */
#include "engine/pack/ShopRecords.h"

#include "engine/pack/DataBinFields.h"

namespace databin {
namespace {

// Only 1 is true: other flag values read as false.
constexpr uint8_t kFlagTrue = 1;

// Takes one byte from the reader: 0 and 2 both give false.
bool ReadFlag(FieldReader& reader) {
    return reader.ReadU8() == kFlagTrue;
}

} // namespace

// The fields are read in separate statements because C++ leaves the order of function arguments
// open; reads packed into one call could run in any order.
ShopItemRecord ReadShopItemRecord(FieldReader& reader) {
    ShopItemRecord record;
    record.id = reader.ReadString();
    record.nameKey = reader.ReadString();
    record.contentId = reader.ReadString();
    record.subcategoryId = reader.ReadString();
    record.level = reader.ReadI32();
    record.softPrice = reader.ReadI32();
    record.hardPrice = reader.ReadI32();
    record.softReward = reader.ReadU32();
    record.xpReward = reader.ReadU32();
    record.order = reader.ReadI32();
    record.trackingId = reader.ReadI32();
    record.serverItemId = reader.ReadI32();
    record.packName = reader.ReadString();
    return record;
}

ShopCategoryRecord ReadShopCategoryRecord(FieldReader& reader) {
    ShopCategoryRecord record;
    record.id = reader.ReadString();
    record.nameKey = reader.ReadString();
    // The three flags lie one after another, a byte each, ahead of the order value.
    record.inShop = ReadFlag(reader);
    record.middleFlag = ReadFlag(reader);
    record.inBag = ReadFlag(reader);
    record.order = reader.ReadI32();
    return record;
}

ShopSubcategoryRecord ReadShopSubcategoryRecord(FieldReader& reader) {
    ShopSubcategoryRecord record;
    record.id = reader.ReadString();
    record.label = reader.ReadString();
    record.categoryId = reader.ReadString();
    return record;
}

LotteryGiftRecord ReadLotteryGiftRecord(FieldReader& reader) {
    LotteryGiftRecord record;
    record.name = reader.ReadString();
    record.giftId = reader.ReadString();
    // The loop variable is a reference, so the values land in the record. The array's size sets
    // how many are read: three here, against the single weight of a gift entry.
    for (float& weight : record.weights)
        weight = reader.ReadF32();
    return record;
}

GiftEntryRecord ReadGiftRecord(FieldReader& reader) {
    GiftEntryRecord record;
    record.name = reader.ReadString();
    record.weight = reader.ReadF32();
    record.amount = reader.ReadI32();
    return record;
}

} // namespace databin
