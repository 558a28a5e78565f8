#pragma once

#include "game/economy/ShopCategories.h"
#include "game/economy/ShopItem.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

// The shop catalogue; data.bin fills it at every start. Every table orders its ids byte-wise from the
// greatest to the smallest, and every listing hands out copies.
class Shop {
public:
    template <class Record> using Table = std::map<std::string, Record, std::greater<std::string>>;
    // Ids filed under a key keep their filing order.
    using Filings = std::multimap<std::string, std::string, std::greater<std::string>>;
    using ItemList = std::list<ShopItem>;

    // The first record of an id stays; later ones change nothing.
    void AddItem(const ShopItem& item);
    void AddCategory(const ShopCategory& category);
    void AddSubcategory(const ShopSubcategory& subcategory);
    void AddItemToSubcategory(const ShopSubcategory& subcategory, const ShopItem& item);
    void AddSubcategoryToCategory(const ShopCategory& category, const ShopSubcategory& subcategory);

    // The stored item, to read or change in place. An unknown id gets a default item that is not
    // stored, fresh at each call.
    ShopItem& GetItem(const std::string& id);
    const ShopItem& GetItem(const std::string& id) const;
    // Copies; an unknown id gets a default record.
    ShopCategory GetCategory(const std::string& id) const;
    ShopSubcategory GetSubcategory(const std::string& id) const;
    bool HasCategory(const std::string& id) const { return categories_.count(id) != 0; }
    bool HasSubcategory(const std::string& id) const { return subcategories_.count(id) != 0; }

    // The item with the greatest id whose contents hold the id; null when none does.
    ShopItem* FindItem(const std::string& contentId);
    const ShopItem* FindItem(const std::string& contentId) const;
    std::list<ShopCategory> GetCategories() const;
    // In filing order; filed ids without a record are skipped.
    std::list<ShopSubcategory> GetSubcategoriesOfCategory(const std::string& categoryId) const;
    // The last filed first; filed ids without an item are skipped.
    ItemList GetItemsOfSubcategory(const std::string& subcategoryId) const;
    // The listings of the category's subcategories, one after the other.
    ItemList GetItemsOfSubcategories(const std::string& categoryId) const;
    // Of the categories that list the item, the one with the smallest id; empty when none does.
    std::string FindCategoryOfItem(const std::string& itemId) const;
    // Of the subcategories that file the item, the one with the smallest id; empty when none does.
    std::string FindSubcategoryOfItem(const std::string& itemId) const;

    std::string GetMiniShopSubcategory() const { return miniShopSubcategory_; }
    void SetMiniShopSubcategory(const std::string& id) { miniShopSubcategory_ = id; }
    bool IsPurchasePending() const { return purchasePending_; }
    void SetPurchasePending(bool pending) { purchasePending_ = pending; }
    bool IsMiniShopBusy() const { return miniShopBusy_; }
    void SetMiniShopBusy(bool busy) { miniShopBusy_ = busy; }
    bool IsPromotionActive() const { return promotionActive_; }
    // 0 none recorded, 1 the shop button, 2 a goal's locate action.
    int32_t GetOpenedFrom() const { return openedFrom_; }
    void SetOpenedFrom(int32_t origin) { openedFrom_ = origin; }

    // Display flags; an unknown id changes nothing.
    void SetItemHighlight(const std::string& id, bool highlight);
    void SetItemInfoHighlight(const std::string& id, bool highlight);
    void ClearAllHighlights();
    void LockItem(const std::string& id);
    void UnlockItem(const std::string& id);
    void LockAllItems();
    void UnlockAllItems();
    void UnlockItemsUpToLevel(int32_t level);
    void UnlockItemsOfCategory(const std::string& categoryId);

    // The item server's prices and promotions, on the first item of the number in table order; only
    // items with a server number take part in the catalogue-wide operations.
    void SetServerItemPrice(int32_t serverItemId, int32_t price);
    void ApplyRebateToServerItem(int32_t serverItemId, int32_t percent);
    void ApplyRebateToAll(int32_t percent);
    void EndPromotions();

    // Every stored item, in ascending order of their ids.
    void VisitItemsInIdOrder(const std::function<void(const ShopItem&)>& visit) const;

    // Asks for the hard-currency shop on a currency tab with a description (empty: the default text).
    // Tracking opens it with origin 2, otherwise 1; a shop already open keeps its origin.
    void OpenHardCashShop(bool track, int32_t currency, const std::string& description);

    int hardCashShopReturnState = 0;
    bool hardCashShopOpen = false;
    int32_t hardCashShopOrigin = 0; // 0 closed
    int32_t requestedCurrency = 0;
    std::string hardCashShopDescription;
    // The item the mini-shop opens on.
    std::string focusItem;

private:
    ShopItem* FindStoredItem(const std::string& id);
    ShopItem* FindServerItem(int32_t serverItemId);
    // Whether the category's listing would hold the item.
    bool ListsItem(const std::string& categoryId, const std::string& itemId) const;
    void ForEachItem(const std::function<void(ShopItem&)>& change);

    Table<ShopItem> items_;
    Table<ShopCategory> categories_;
    Table<ShopSubcategory> subcategories_;
    Filings subcategoryItems_;
    Filings categorySubcategories_;
    ShopItem unknownItem_;
    std::string miniShopSubcategory_;
    bool purchasePending_ = false;
    bool miniShopBusy_ = false;
    bool promotionActive_ = false;
    int32_t openedFrom_ = 0;
};
