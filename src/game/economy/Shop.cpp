#include "game/economy/Shop.h"

const Shop::Item* Shop::FindItem(const std::string& name) const {
    for (const Item& item : items_)
        if (item.name == name) return &item;
    return nullptr;
}

void Shop::UnlockItemsUpToLevel(uint32_t level) {
    for (Item& item : items_)
        if (item.level <= level) item.unlocked = true;
}

const Shop::Item& Shop::GetItem(const std::string& name) const {
    static const Item none;
    const Item* found = FindItem(name);
    return found ? *found : none;
}

Shop::Item* Shop::FindMutableItem(const std::string& name) {
    return const_cast<Item*>(FindItem(name));
}

void Shop::OpenHardCashShop(bool track, int32_t currency, const std::string& description) {
    constexpr int32_t kOpenedWithTracking = 2;
    constexpr int32_t kOpened = 1;
    if (!hardCashShopOpen) hardCashShopOrigin = track ? kOpenedWithTracking : kOpened;
    hardCashShopOpen = true;
    requestedCurrency = currency;
    hardCashShopDescription = description;
}
