/*
 * Stores the shop's items, categories and subcategories by id and answers lookups and listings
 * over them. What belongs where is kept apart from the records, in two multimaps of id pairs, so a
 * listing goes from a category id to subcategory ids to item ids and fetches each record last.
 * Since listings return copies, the methods that change items reach the stored ones through
 * FindStoredItem, FindServerItem or ForEachItem. The maps sort in descending order, so a reverse
 * walk gives ascending ids.
 */
#include "game/economy/Shop.h"

namespace {

template <class Record> Record copyOrDefault(const Shop::Table<Record>& table, const std::string& id) {
    const auto found = table.find(id);
    return found == table.end() ? Record() : found->second;
}

} // namespace

void Shop::AddItem(const ShopItem& item) {
    // On a map, emplace does nothing when the key exists, which is what keeps the first record of
    // an id.
    items_.emplace(item.GetId(), item);
}

void Shop::AddCategory(const ShopCategory& category) {
    categories_.emplace(category.GetId(), category);
}

void Shop::AddSubcategory(const ShopSubcategory& subcategory) {
    subcategories_.emplace(subcategory.GetId(), subcategory);
}

void Shop::AddItemToSubcategory(const ShopSubcategory& subcategory, const ShopItem& item) {
    // A multimap accepts a pair it already holds, so filing an item twice in one subcategory lists
    // it twice.
    subcategoryItems_.emplace(subcategory.GetId(), item.GetId());
}

void Shop::AddSubcategoryToCategory(const ShopCategory& category, const ShopSubcategory& subcategory) {
    categorySubcategories_.emplace(category.GetId(), subcategory.GetId());
}

ShopItem* Shop::FindStoredItem(const std::string& id) {
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second;
}

ShopItem& Shop::GetItem(const std::string& id) {
    if (ShopItem* item = FindStoredItem(id)) return *item;
    // The fallback is a single member, reset here so that changes made through an earlier
    // reference do not show. A reference kept from a previous unknown id refers to this same
    // object.
    unknownItem_ = ShopItem();
    return unknownItem_;
}

const ShopItem& Shop::GetItem(const std::string& id) const {
    // One default item shared by all shops; it is const, so it needs no reset between calls.
    static const ShopItem none;
    const auto found = items_.find(id);
    return found == items_.end() ? none : found->second;
}

ShopCategory Shop::GetCategory(const std::string& id) const {
    return copyOrDefault(categories_, id);
}

ShopSubcategory Shop::GetSubcategory(const std::string& id) const {
    return copyOrDefault(subcategories_, id);
}

ShopItem* Shop::FindItem(const std::string& contentId) {
    // Reuses the const search. Dropping const is allowed because this overload runs on a shop that
    // is not const, and so are its stored items.
    return const_cast<ShopItem*>(static_cast<const Shop*>(this)->FindItem(contentId));
}

const ShopItem* Shop::FindItem(const std::string& contentId) const {
    for (const auto& [id, item] : items_)
        if (item.ContainsItem(contentId)) return &item;
    return nullptr;
}

std::list<ShopCategory> Shop::GetCategories() const {
    std::list<ShopCategory> categories;
    for (const auto& [id, category] : categories_)
        categories.push_back(category);
    return categories;
}

std::list<ShopSubcategory> Shop::GetSubcategoriesOfCategory(const std::string& categoryId) const {
    std::list<ShopSubcategory> result;
    const auto [first, last] = categorySubcategories_.equal_range(categoryId);
    for (auto filing = first; filing != last; ++filing) {
        const auto found = subcategories_.find(filing->second);
        if (found != subcategories_.end()) result.push_back(found->second);
    }
    return result;
}

Shop::ItemList Shop::GetItemsOfSubcategory(const std::string& subcategoryId) const {
    ItemList result;
    const auto [first, last] = subcategoryItems_.equal_range(subcategoryId);
    for (auto filing = first; filing != last; ++filing) {
        const auto found = items_.find(filing->second);
        // Adding at the front reverses the filing order: items filed as a, b, c come out as c, b,
        // a.
        if (found != items_.end()) result.push_front(found->second);
    }
    return result;
}

Shop::ItemList Shop::GetItemsOfSubcategories(const std::string& categoryId) const {
    ItemList result;
    // Splicing moves the list nodes without copying the items again. With a and b filed in the
    // first subcategory and c in the second, the result is b, a, c; an item filed in both appears
    // twice.
    for (const ShopSubcategory& subcategory : GetSubcategoriesOfCategory(categoryId))
        result.splice(result.end(), GetItemsOfSubcategory(subcategory.GetId()));
    return result;
}

bool Shop::ListsItem(const std::string& categoryId, const std::string& itemId) const {
    const auto [firstSub, lastSub] = categorySubcategories_.equal_range(categoryId);
    for (auto sub = firstSub; sub != lastSub; ++sub) {
        // Skips what the listings skip, a subcategory or item id without a record, so the answer
        // agrees with GetItemsOfSubcategories.
        if (!subcategories_.count(sub->second)) continue;
        const auto [firstItem, lastItem] = subcategoryItems_.equal_range(sub->second);
        for (auto item = firstItem; item != lastItem; ++item)
            if (item->second == itemId && items_.count(itemId)) return true;
    }
    return false;
}

// The last match of the walk from the greatest id is the first match from the smallest; the walk
// reads the filings in place instead of listing copies.
std::string Shop::FindCategoryOfItem(const std::string& itemId) const {
    for (auto category = categories_.rbegin(); category != categories_.rend(); ++category)
        if (ListsItem(category->first, itemId)) return category->first;
    return std::string();
}

// Looks at the filings alone, so unlike FindCategoryOfItem it does not ask whether the subcategory
// or the item has a record.
std::string Shop::FindSubcategoryOfItem(const std::string& itemId) const {
    for (auto filed = subcategoryItems_.rbegin(); filed != subcategoryItems_.rend(); ++filed)
        if (filed->second == itemId) return filed->first;
    return std::string();
}

void Shop::VisitItemsInIdOrder(const std::function<void(const ShopItem&)>& visit) const {
    // The table keeps the greatest id first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        visit(it->second);
}

void Shop::ForEachItem(const std::function<void(ShopItem&)>& change) {
    for (auto& [id, item] : items_)
        change(item);
}

void Shop::SetItemHighlight(const std::string& id, bool highlight) {
    if (ShopItem* item = FindStoredItem(id)) item->SetHighlight(highlight);
}

void Shop::SetItemInfoHighlight(const std::string& id, bool highlight) {
    if (ShopItem* item = FindStoredItem(id)) item->SetInfoHighlight(highlight);
}

void Shop::ClearAllHighlights() {
    // The two highlights are separate flags, so both have to be cleared.
    ForEachItem([](ShopItem& item) {
        item.SetHighlight(false);
        item.SetInfoHighlight(false);
    });
}

void Shop::LockItem(const std::string& id) {
    if (ShopItem* item = FindStoredItem(id)) item->SetLocked(true);
}

void Shop::UnlockItem(const std::string& id) {
    if (ShopItem* item = FindStoredItem(id)) item->SetLocked(false);
}

void Shop::LockAllItems() {
    ForEachItem([](ShopItem& item) { item.SetLocked(true); });
}

void Shop::UnlockAllItems() {
    ForEachItem([](ShopItem& item) { item.SetLocked(false); });
}

void Shop::UnlockItemsUpToLevel(int32_t level) {
    ForEachItem([level](ShopItem& item) {
        // The level is inclusive and nothing gets locked: at level 5, items of level 5 or lower
        // open and an item of level 6 keeps its state.
        if (item.GetLevel() <= level) item.SetLocked(false);
    });
}

void Shop::UnlockItemsOfCategory(const std::string& categoryId) {
    // The listed items are copies, so each one is unlocked through its id; setting the flag on the
    // copy would leave the catalogue unchanged.
    for (const ShopItem& listed : GetItemsOfSubcategories(categoryId))
        UnlockItem(listed.GetId());
}

ShopItem* Shop::FindServerItem(int32_t serverItemId) {
    for (auto& [id, item] : items_)
        if (item.GetServerItemId() == serverItemId) return &item;
    return nullptr;
}

void Shop::SetServerItemPrice(int32_t serverItemId, int32_t price) {
    if (ShopItem* item = FindServerItem(serverItemId)) item->SetPrice(price);
}

void Shop::ApplyRebateToServerItem(int32_t serverItemId, int32_t percent) {
    ShopItem* item = FindServerItem(serverItemId);
    if (!item) return;
    item->ApplyRebate(percent);
    // Raised only when an item was found and the rebate is above 0. A later rebate of 0 does not
    // lower the flag; EndPromotions does.
    if (percent > 0) promotionActive_ = true;
}

void Shop::ApplyRebateToAll(int32_t percent) {
    // Depends on the percentage alone, so the flag is raised even if no item has a server number.
    if (percent > 0) promotionActive_ = true;
    ForEachItem([percent](ShopItem& item) {
        if (item.GetServerItemId() != 0) item.ApplyRebate(percent);
    });
}

void Shop::EndPromotions() {
    promotionActive_ = false;
    ForEachItem([](ShopItem& item) {
        if (item.GetServerItemId() != 0) item.EndPromotion();
    });
}

void Shop::OpenHardCashShop(bool track, int32_t currency, const std::string& description) {
    constexpr int32_t kOpenedWithTracking = 2;
    constexpr int32_t kOpened = 1;
    // Must run before the open flag is set, or the origin would never be recorded. A shop opened
    // untracked has origin 1 and keeps it when a tracked request follows, while the currency and
    // description below are replaced each time.
    if (!hardCashShopOpen) hardCashShopOrigin = track ? kOpenedWithTracking : kOpened;
    hardCashShopOpen = true;
    requestedCurrency = currency;
    hardCashShopDescription = description;
}
