#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameServices;
class Shop;

// What goals, locate actions and tutorial commands read of the shop's listing and change of its
// locks and highlights: every call into the shop goes through here.
struct ShopEntry {
    std::string id;
    std::vector<std::string> contents; // the first entry is taken as a template id
    int32_t order = 0;                 // ascending position in listings, from 1
};

// The Game holds one over its own shop; tests put a listing of their own in its place.
class ShopAccess {
public:
    // 0 unknown, 1 the shop button, 2 a goal's locate action.
    static constexpr int32_t kOpenedByLocate = 2;

    explicit ShopAccess(GameServices& game) : game_(game) {}
    virtual ~ShopAccess() = default;

    // The item whose contents hold the id; false when none.
    virtual bool FindItem(const std::string& contentId, ShopEntry& item) const;
    virtual std::string FindCategoryOfItem(const std::string& itemId) const;
    virtual std::vector<ShopEntry> GetItemsOfSubcategory(const std::string& subcategory) const;
    // The items of every subcategory of the category, subcategory by subcategory.
    virtual std::vector<ShopEntry> GetItemsOfSubcategories(const std::string& category) const;
    virtual void SetItemHighlight(const std::string& itemId, bool on);
    virtual void SetItemInfoHighlight(const std::string& itemId, bool on);
    virtual void SetOpenedFrom(int32_t origin);

    virtual void LockAllItems();
    virtual void UnlockItemsUpToLevel(uint32_t level);
    virtual void LockItem(const std::string& itemId);
    virtual void UnlockItem(const std::string& itemId);
    virtual bool IsItemUnlocked(const std::string& itemId) const;

private:
    Shop* GameShop() const;

    GameServices& game_;
};
