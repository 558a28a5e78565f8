/*
 * Turns the shop, gift and lottery records of data.bin into catalogue entries. SetReaders installs
 * one callback per record kind, and the loader hands its records to them. Items and subcategories
 * are filed under a parent that must already be in the shop, so categories have to arrive before
 * their subcategories, and subcategories before their items. A record whose parent is missing is
 * still stored, but it is logged and appears in no listing of that parent.
 */
#include "game/economy/ShopDatabase.h"

#include "engine/pack/DataBinLoader.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/economy/Shop.h"
#include "twf/log/Log.h"

#include <algorithm>

namespace shopdatabase {
namespace {

const char kIconFolder[] = "icons/shop/";
const char kIconExtension[] = ".tga";

void LogUnfiled(const char* kind, const std::string& id, const char* parentKind, const std::string& parent) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
              "data.bin: %s \"%s\" names the unknown %s \"%s\" and is left unfiled\n", kind, id.c_str(),
              parentKind, parent.c_str());
}

ShopItem BuildItem(const ShopItemRecord& record) {
    ShopItem item(record.id);
    item.SetNameKey(record.nameKey);
    // The name key doubles as the icon's file name: the key "hat" gives "icons/shop/hat.tga".
    item.SetIconPath(kIconFolder + record.nameKey + kIconExtension);
    item.AddContent(record.contentId);
    item.SetSubcategoryId(record.subcategoryId);
    item.SetLevel(record.level);
    item.SetSoftPrice(record.softPrice);
    item.SetHardPrice(record.hardPrice);
    // Only amounts above 0 become rewards, so an item that gives nothing has an empty reward list
    // instead of entries of 0.
    if (record.softReward > 0) item.AddReward(RewardEntry(RET_SOFT_CURRENCY, float(record.softReward)));
    if (record.xpReward > 0) item.AddReward(RewardEntry(RET_XP, float(record.xpReward)));
    item.SetOrder(record.order);
    item.SetTrackingId(record.trackingId);
    item.SetServerItemId(record.serverItemId);
    item.SetPackName(record.packName);
    return item;
}

void AddItem(Shop& shop, const ShopItemRecord& record) {
    const ShopItem item = BuildItem(record);
    // Stored before the parent is checked, so an item with an unknown subcategory can still be
    // found by its id.
    shop.AddItem(item);
    if (!shop.HasSubcategory(record.subcategoryId))
        return LogUnfiled("shop item", record.id, "subcategory", record.subcategoryId);
    shop.AddItemToSubcategory(shop.GetSubcategory(record.subcategoryId), item);
}

void AddCategory(Shop& shop, const ShopCategoryRecord& record) {
    ShopCategory category(record.id);
    category.SetNameKey(record.nameKey);
    category.SetInShop(record.inShop);
    category.SetMiddleFlag(record.middleFlag);
    category.SetInBag(record.inBag);
    category.SetOrder(record.order);
    shop.AddCategory(category);
}

void AddSubcategory(Shop& shop, const ShopSubcategoryRecord& record) {
    ShopSubcategory subcategory(record.id);
    subcategory.SetLabel(record.label);
    shop.AddSubcategory(subcategory);
    if (!shop.HasCategory(record.categoryId))
        return LogUnfiled("shop subcategory", record.id, "category", record.categoryId);
    // GetCategory returns a copy, which is enough here because filing uses only the two ids.
    shop.AddSubcategoryToCategory(shop.GetCategory(record.categoryId), subcategory);
}

void AddLotteryGift(Lottery& lottery, const LotteryGiftRecord& record) {
    LotteryGift gift;
    gift.name = record.name;
    gift.giftId = record.giftId;
    // The copy does not check the size of its destination, so the gift's weights must have room
    // for as many values as the record holds.
    std::copy(record.weights.begin(), record.weights.end(), gift.weights);
    lottery.AddGift(gift);
}

} // namespace

// The callbacks capture the shop, the gifts and the lottery by reference, so all three must stay
// alive for as long as the loader may call them. Nothing is read here.
void SetReaders(DataBinLoader& loader, Shop& shop, GiftTable& gifts, Lottery& lottery) {
    DataBinLoader::ShopReaders readers;
    readers.item = [&shop](const ShopItemRecord& record) { AddItem(shop, record); };
    readers.category = [&shop](const ShopCategoryRecord& record) { AddCategory(shop, record); };
    readers.subcategory = [&shop](const ShopSubcategoryRecord& record) { AddSubcategory(shop, record); };
    readers.lotteryGift = [&lottery](const LotteryGiftRecord& record) { AddLotteryGift(lottery, record); };
    readers.gift = [&gifts](const GiftEntryRecord& record) {
        gifts.Add(GiftEntry{record.name, record.weight, record.amount});
    };
    loader.SetShopReaders(std::move(readers));
}

} // namespace shopdatabase
