/*
 * Passes calls on to the game's Shop and turns the items it returns into ShopEntry values, so
 * callers hold copies of id, contents and order instead of shop objects. GameShop looks the shop
 * up again on each call and may give null. Lookups then answer false or an empty result, and the
 * calls that change locks or highlights do nothing.
 */
#include "game/goals/ShopAccess.h"

#include "core/services/GameServices.h"
#include "game/economy/Shop.h"

namespace {

ShopEntry EntryOf(const ShopItem& item) {
    // The braces fill ShopEntry by position, so they must follow its field order: id, contents,
    // order. Contents start empty and are filled by the loop.
    ShopEntry entry{item.GetId(), {}, item.GetOrder()};
    for (const std::string& content : item.GetContents())
        entry.contents.push_back(content);
    return entry;
}

// Keeps the sequence of the shop's list; nothing is sorted by the order field here.
std::vector<ShopEntry> EntriesOf(const Shop::ItemList& items) {
    std::vector<ShopEntry> entries;
    for (const ShopItem& item : items)
        entries.push_back(EntryOf(item));
    return entries;
}

} // namespace

Shop* ShopAccess::GameShop() const {
    return game_.GetShop();
}

bool ShopAccess::FindItem(const std::string& contentId, ShopEntry& item) const {
    const Shop* shop = GameShop();
    const ShopItem* found = shop ? shop->FindItem(contentId) : nullptr;
    if (!found) return false;
    // Written only on success, so a false result leaves the caller's entry as it was.
    item = EntryOf(*found);
    return true;
}

std::string ShopAccess::FindCategoryOfItem(const std::string& itemId) const {
    const Shop* shop = GameShop();
    return shop ? shop->FindCategoryOfItem(itemId) : std::string();
}

std::vector<ShopEntry> ShopAccess::GetItemsOfSubcategory(const std::string& subcategory) const {
    const Shop* shop = GameShop();
    return shop ? EntriesOf(shop->GetItemsOfSubcategory(subcategory)) : std::vector<ShopEntry>();
}

std::vector<ShopEntry> ShopAccess::GetItemsOfSubcategories(const std::string& category) const {
    const Shop* shop = GameShop();
    return shop ? EntriesOf(shop->GetItemsOfSubcategories(category)) : std::vector<ShopEntry>();
}

void ShopAccess::SetItemHighlight(const std::string& itemId, bool on) {
    if (Shop* shop = GameShop()) shop->SetItemHighlight(itemId, on);
}

void ShopAccess::SetItemInfoHighlight(const std::string& itemId, bool on) {
    if (Shop* shop = GameShop()) shop->SetItemInfoHighlight(itemId, on);
}

void ShopAccess::SetOpenedFrom(int32_t origin) {
    if (Shop* shop = GameShop()) shop->SetOpenedFrom(origin);
}

void ShopAccess::LockAllItems() {
    if (Shop* shop = GameShop()) shop->LockAllItems();
}

void ShopAccess::UnlockItemsUpToLevel(uint32_t level) {
    // The shop takes a signed level, so the value must fit in int32_t to arrive unchanged.
    if (Shop* shop = GameShop()) shop->UnlockItemsUpToLevel(int32_t(level));
}

void ShopAccess::LockItem(const std::string& itemId) {
    if (Shop* shop = GameShop()) shop->LockItem(itemId);
}

void ShopAccess::UnlockItem(const std::string& itemId) {
    if (Shop* shop = GameShop()) shop->UnlockItem(itemId);
}

bool ShopAccess::IsItemUnlocked(const std::string& itemId) const {
    const Shop* shop = GameShop();
    // Without a shop the item counts as locked.
    return shop && !shop->GetItem(itemId).IsLocked();
}
