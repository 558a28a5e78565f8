/*
 * Checks the shop's catalogue: items are filed in subcategories and subcategories in categories,
 * and lookups and bulk changes follow those links by id. The tests pin the order of each listing,
 * which record wins when an id repeats, and what an unknown id gives. They also separate the
 * stored records, which the flag methods and GetItem reach, from the copies that listings hand
 * out.
 */
#include "game/economy/Shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works for items, subcategories and categories alike, since it needs only GetId, and keeps the
// list's order for comparison.
template <class List> std::vector<std::string> idsOf(const List& records) {
    std::vector<std::string> ids;
    for (const auto& record : records)
        ids.push_back(record.GetId());
    return ids;
}

ShopItem itemSelling(const std::string& id, const std::string& content, int32_t level = 0) {
    ShopItem item(id);
    item.AddContent(content);
    item.SetLevel(level);
    return item;
}

TEST(ShopCatalogueTest, ItemsAreListedLastFiledFirstAndSubcategoriesInFilingOrder) {
    Shop shop;
    const ShopSubcategory sub("sub");
    shop.AddSubcategory(sub);
    // The item is added to the shop and filed separately. Filing passes a fresh record with the
    // same id, so the link goes by id and not by object.
    for (const char* id : {"A", "B", "C"}) {
        shop.AddItem(ShopItem(id));
        shop.AddItemToSubcategory(sub, ShopItem(id));
    }
    // This id was never added to the shop, so filing it must not make it appear in the listing.
    // The subcategory "none" below is the same case one level up.
    shop.AddItemToSubcategory(sub, ShopItem("missing"));
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), idsOf(shop.GetItemsOfSubcategory("sub")));

    const ShopCategory tab("tab");
    shop.AddCategory(tab);
    shop.AddSubcategory(ShopSubcategory("x"));
    shop.AddSubcategoryToCategory(tab, ShopSubcategory("x"));
    shop.AddSubcategoryToCategory(tab, ShopSubcategory("none"));
    shop.AddSubcategoryToCategory(tab, sub);
    EXPECT_EQ((std::vector<std::string>{"x", "sub"}), idsOf(shop.GetSubcategoriesOfCategory("tab")));
    // The subcategory "x" holds no items and adds nothing, which leaves the three from "sub" in
    // their own order.
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), idsOf(shop.GetItemsOfSubcategories("tab")));
}

TEST(ShopCatalogueTest, CategoriesComeGreatestIdFirst) {
    Shop shop;
    // Added out of order on purpose: c, b, a is neither the order of adding nor its reverse, so it
    // can only come from the ids.
    for (const char* id : {"b", "a", "c"})
        shop.AddCategory(ShopCategory(id));
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), idsOf(shop.GetCategories()));
}

TEST(ShopCatalogueTest, FindItemGivesTheGreatestIdThatSellsTheTemplate) {
    Shop shop;
    shop.AddItem(itemSelling("A", "T"));
    shop.AddItem(itemSelling("B", "T"));
    shop.AddItem(itemSelling("C", "U"));
    // Both A and B sell T, and the greater id B wins. A template that nobody sells gives null, so
    // callers must check before using the result.
    ASSERT_NE(nullptr, shop.FindItem("T"));
    EXPECT_EQ("B", shop.FindItem("T")->GetId());
    EXPECT_EQ(nullptr, shop.FindItem("V"));
}

TEST(ShopCatalogueTest, TheCategoryOfAnItemListedUnderTwoIsTheSmallerId) {
    Shop shop;
    const ShopSubcategory sub("sub");
    shop.AddSubcategory(sub);
    shop.AddItem(ShopItem("X"));
    shop.AddItemToSubcategory(sub, ShopItem("X"));
    for (const char* id : {"A", "B"}) {
        shop.AddCategory(ShopCategory(id));
        shop.AddSubcategoryToCategory(ShopCategory(id), sub);
    }
    // The smaller id wins here, the opposite of FindItem and of the category listing, so the
    // search can't simply take the first category from that listing.
    EXPECT_EQ("A", shop.FindCategoryOfItem("X"));
    EXPECT_EQ("", shop.FindCategoryOfItem("Y"));
}

TEST(ShopCatalogueTest, ARepeatedIdKeepsTheFirstRecord) {
    Shop shop;
    ShopItem first("A");
    first.SetHardPrice(10);
    first.SetLocked(false);
    shop.AddItem(first);
    ShopItem second("A");
    second.SetHardPrice(99);
    // The second record is dropped whole: neither its price of 99 nor its default lock reaches the
    // stored one.
    shop.AddItem(second);
    EXPECT_EQ(10, shop.GetItem("A").GetHardPrice());
    EXPECT_FALSE(shop.GetItem("A").IsLocked());

    ShopCategory tab("t");
    tab.SetOrder(1);
    shop.AddCategory(tab);
    // Changing the local record after adding it leaves the stored order at 1, so the shop holds
    // its own copy.
    tab.SetOrder(2);
    shop.AddCategory(tab);
    EXPECT_EQ(1, shop.GetCategory("t").GetOrder());
}

TEST(ShopCatalogueTest, UnlockingUpToALevelUnlocksThoseLevelsAndLocksNothing) {
    Shop shop;
    for (int32_t level = 0; level <= 4; ++level)
        shop.AddItem(itemSelling("level" + std::to_string(level), "t", level));
    // Level 9 is above the limit used below. A version that set the lock from the level, instead
    // of only clearing it, would lock this item.
    ShopItem open = itemSelling("open", "t", 9);
    open.SetLocked(false);
    shop.AddItem(open);
    EXPECT_TRUE(shop.GetItem("level0").IsLocked()) << "a new item is locked";
    EXPECT_TRUE(shop.GetItem("level0").GetQuitAfterBuy());

    // The limit is inclusive: levels 0 to 3 open, and level 4 stays locked.
    shop.UnlockItemsUpToLevel(3);
    for (int32_t level = 0; level <= 3; ++level)
        EXPECT_FALSE(shop.GetItem("level" + std::to_string(level)).IsLocked()) << level;
    EXPECT_TRUE(shop.GetItem("level4").IsLocked());
    EXPECT_FALSE(shop.GetItem("open").IsLocked()) << "a level above keeps an unlocked item unlocked";
}

TEST(ShopCatalogueTest, UnknownIdsGetDefaultsThatAreNotStored) {
    Shop shop;
    ShopItem& unknown = shop.GetItem("nope");
    EXPECT_EQ("", unknown.GetId());
    // Writing through this reference changes only the default, so the price of 5 is lost by the
    // next lookup.
    unknown.SetHardPrice(5);
    EXPECT_EQ(0, shop.GetItem("nope").GetHardPrice()) << "a fresh default at each call";
    ShopItem later("nope");
    later.SetHardPrice(3);
    shop.AddItem(later);
    EXPECT_EQ(3, shop.GetItem("nope").GetHardPrice())
        << "the default was not stored: the record is the first";
    EXPECT_EQ("", shop.GetCategory("nope").GetId());
    EXPECT_EQ("", shop.GetSubcategory("nope").GetId());
    // Flag changes on an unknown id must pass quietly. Neither they nor the lookups above may
    // leave a record behind.
    shop.LockItem("nope");
    shop.SetItemHighlight("nope", true);
    EXPECT_TRUE(shop.GetCategories().empty());
}

TEST(ShopCatalogueTest, FlagsChangeTheStoredItemAndListingsAreCopies) {
    Shop shop;
    const ShopSubcategory sub("sub");
    const ShopCategory tab("tab");
    shop.AddSubcategory(sub);
    shop.AddCategory(tab);
    shop.AddSubcategoryToCategory(tab, sub);
    for (const char* id : {"a", "b"}) {
        shop.AddItem(ShopItem(id));
        shop.AddItemToSubcategory(sub, ShopItem(id));
    }
    shop.AddItem(ShopItem("elsewhere"));
    Shop::ItemList listed = shop.GetItemsOfSubcategory("sub");
    // Unlocks the listed copy only. To change an item for good, go through GetItem or the shop's
    // own methods.
    listed.front().SetLocked(false);
    EXPECT_TRUE(shop.GetItem(listed.front().GetId()).IsLocked());

    // Reaches a and b through the tab's subcategory. The third item is filed nowhere, so it stays
    // locked until UnlockAllItems.
    shop.UnlockItemsOfCategory("tab");
    EXPECT_FALSE(shop.GetItem("a").IsLocked());
    EXPECT_FALSE(shop.GetItem("b").IsLocked());
    EXPECT_TRUE(shop.GetItem("elsewhere").IsLocked());

    shop.SetItemHighlight("a", true);
    shop.SetItemInfoHighlight("b", true);
    EXPECT_TRUE(shop.GetItem("a").IsHighlighted());
    EXPECT_TRUE(shop.GetItem("b").IsInfoHighlighted());
    // Clears both kinds of highlight, although they are set by separate methods.
    shop.ClearAllHighlights();
    EXPECT_FALSE(shop.GetItem("a").IsHighlighted());
    EXPECT_FALSE(shop.GetItem("b").IsInfoHighlighted());
    shop.LockAllItems();
    EXPECT_TRUE(shop.GetItem("a").IsLocked());
    shop.UnlockAllItems();
    EXPECT_FALSE(shop.GetItem("elsewhere").IsLocked());
}

TEST(ShopCatalogueTest, TheXpRewardIsTheFirstXpEntry) {
    ShopItem item("care");
    // Without any reward entries the result is 0.
    EXPECT_EQ(0.0f, item.GetXpReward());
    item.AddReward(RewardEntry(RET_SOFT_CURRENCY, 7.0f));
    item.AddReward(RewardEntry(RET_XP, 40.0f));
    item.AddReward(RewardEntry(RET_XP, 3.0f));
    // The soft currency entry is skipped although it comes first, and later experience entries are
    // not added: the result is 40, not 43.
    EXPECT_EQ(40.0f, item.GetXpReward());
}

} // namespace
