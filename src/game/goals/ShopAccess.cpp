#include "game/goals/ShopAccess.h"

#include "core/services/GameServices.h"
#include "game/economy/Shop.h"

namespace {

std::unique_ptr<ShopAccess>& Installed() {
    static std::unique_ptr<ShopAccess> access;
    return access;
}

Shop* GameShop() {
    GameServices* game = GameServices::Get();
    return game ? game->GetShop() : nullptr;
}

void SetUnlocked(const std::string& itemId, bool unlocked) {
    Shop* shop = GameShop();
    if (Shop::Item* item = shop ? shop->FindMutableItem(itemId) : nullptr) item->unlocked = unlocked;
}

} // namespace

ShopAccess& ShopAccess::Get() {
    static ShopAccess gameShop;
    return Installed() ? *Installed() : gameShop;
}

void ShopAccess::Install(std::unique_ptr<ShopAccess> access) {
    Installed() = std::move(access);
}

// The catalogue files each item under the id of what it sells, in one list without categories.
bool ShopAccess::FindItem(const std::string& contentId, ShopEntry& item) const {
    Shop* shop = GameShop();
    const Shop::Item* found = shop ? shop->FindItem(contentId) : nullptr;
    if (!found) return false;
    item = ShopEntry{found->name, {found->name}, 1};
    return true;
}

std::string ShopAccess::FindCategoryOfItem(const std::string&) const {
    return {};
}

std::vector<ShopEntry> ShopAccess::GetItemsOfSubcategory(const std::string&) const {
    return {};
}

std::vector<ShopEntry> ShopAccess::GetItemsOfSubcategories(const std::string&) const {
    return {};
}

void ShopAccess::SetItemHighlight(const std::string& itemId, bool) {
    if (Shop* shop = GameShop()) shop->focusItem = itemId;
}

void ShopAccess::SetItemInfoHighlight(const std::string&, bool) {}

void ShopAccess::SetOpenedFrom(int32_t) {}

// Today's catalogue offers no walk over its items to lock them; the rebuilt shop brings one.
void ShopAccess::LockAllItems() {}

void ShopAccess::UnlockItemsUpToLevel(uint32_t level) {
    if (Shop* shop = GameShop()) shop->UnlockItemsUpToLevel(level);
}

void ShopAccess::LockItem(const std::string& itemId) {
    SetUnlocked(itemId, false);
}

void ShopAccess::UnlockItem(const std::string& itemId) {
    SetUnlocked(itemId, true);
}

bool ShopAccess::IsItemUnlocked(const std::string& itemId) const {
    Shop* shop = GameShop();
    const Shop::Item* item = shop ? shop->FindItem(itemId) : nullptr;
    return item && item->unlocked;
}
