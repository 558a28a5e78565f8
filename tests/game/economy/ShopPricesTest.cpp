/*
 * Checks the price arithmetic of shop items and the way a shop spreads rebates over them. An item
 * keeps a regular price beside the current one: a rebate is computed from the regular price, and
 * ending the promotion restores it. The shop picks items by server number, where 0 means that an
 * item has none. Its promotion flag goes up when a rebate reaches an item and down when the
 * promotions end.
 */
#include "game/economy/Shop.h"

#include <gtest/gtest.h>

namespace {

// With serverId left at 0 the item counts as local, and a rebate for the whole shop passes it by.
ShopItem hardItem(const std::string& id, int32_t price, int32_t serverId = 0) {
    ShopItem item(id);
    item.SetHardPrice(price);
    item.SetServerItemId(serverId);
    return item;
}

struct RebateCase {
    int32_t price;
    int32_t percent;
    int32_t discounted;
};

// Worked by hand in single precision: price x (1 - percent / 100) + 0.5, truncated.
TEST(ShopPricesTest, ARebateRoundsTheDiscountedPrice) {
    // 99 at 33 percent gives 66.33 + 0.5 = 66.83, so 66. Halves go up: 3 at 50 percent gives 1.5 +
    // 0.5 = 2. At 100 percent the remaining 0.5 truncates to 0.
    const RebateCase cases[] = {{99, 33, 66},   {3, 50, 2},   {1, 50, 1}, {7, 10, 6},
                                {200, 25, 150}, {15, 10, 14}, {1, 100, 0}};
    for (const RebateCase& c : cases) {
        ShopItem item = hardItem("x", c.price);
        item.ApplyRebate(c.percent);
        EXPECT_EQ(c.discounted, item.GetHardPrice()) << c.price << "@" << c.percent;
        EXPECT_EQ(c.price, item.GetRegularHardPrice()) << c.price << "@" << c.percent;
        EXPECT_EQ(0, item.GetSoftPrice());
        EXPECT_TRUE(item.IsOnPromotion());
        EXPECT_EQ(c.percent, item.GetPromotionRebate());
        item.EndPromotion();
        EXPECT_EQ(c.price, item.GetHardPrice()) << "the end restores " << c.price << "@" << c.percent;
        EXPECT_FALSE(item.IsOnPromotion());
        EXPECT_EQ(0, item.GetPromotionRebate());
    }
}

// The refresher applies a running promotion again: the discount stays on the regular price.
TEST(ShopPricesTest, ARebateAppliedTwiceDiscountsTheRegularPriceOnce) {
    ShopItem item = hardItem("x", 100);
    item.ApplyRebate(10);
    item.ApplyRebate(10);
    EXPECT_EQ(90, item.GetHardPrice());
    EXPECT_EQ(100, item.GetRegularHardPrice());
    item.ApplyRebate(20);
    EXPECT_EQ(80, item.GetHardPrice()) << "another rebate also starts from the regular price";
    item.EndPromotion();
    EXPECT_EQ(100, item.GetHardPrice());
}

TEST(ShopPricesTest, OnlyTheItemsCurrencyIsPricedAndAFreeItemStaysFree) {
    ShopItem both("both");
    both.SetHardPrice(20);
    both.SetSoftPrice(300);
    both.ApplyRebate(50);
    // 20 x 0.5 + 0.5 = 10.5, cut to 10. The hard price decides the currency, and the soft price of
    // 300 is cleared together with its regular price.
    EXPECT_EQ(10, both.GetHardPrice());
    EXPECT_EQ(0, both.GetSoftPrice());
    EXPECT_EQ(0, both.GetRegularSoftPrice());

    ShopItem soft("soft");
    soft.SetSoftPrice(40);
    // SetPrice goes to the currency the item already has and moves the regular price with it.
    soft.SetPrice(60);
    EXPECT_EQ(60, soft.GetSoftPrice());
    EXPECT_EQ(60, soft.GetRegularSoftPrice());
    EXPECT_EQ(0, soft.GetHardPrice());

    ShopItem free("free");
    // With neither price set there is no currency to put the 50 in, so the item stays free and the
    // rebate starts no promotion.
    free.SetPrice(50);
    free.ApplyRebate(10);
    EXPECT_EQ(0, free.GetHardPrice());
    EXPECT_EQ(0, free.GetSoftPrice());
    EXPECT_FALSE(free.IsOnPromotion());

    ShopItem none = hardItem("none", 30);
    none.ApplyRebate(0);
    // A negative percentage is ignored like 0; applied, it would turn 30 into 32.
    none.ApplyRebate(-5);
    EXPECT_EQ(30, none.GetHardPrice());
    EXPECT_FALSE(none.IsOnPromotion());
}

TEST(ShopPricesTest, ARebateForAllTakesOnlyItemsWithAServerNumber) {
    Shop shop;
    shop.AddItem(hardItem("served", 100, 7));
    shop.AddItem(hardItem("local", 100, 0));
    shop.ApplyRebateToAll(0);
    EXPECT_FALSE(shop.IsPromotionActive());
    EXPECT_EQ(100, shop.GetItem("served").GetHardPrice());

    shop.ApplyRebateToAll(20);
    EXPECT_TRUE(shop.IsPromotionActive());
    EXPECT_EQ(80, shop.GetItem("served").GetHardPrice());
    EXPECT_EQ(100, shop.GetItem("local").GetHardPrice());
    EXPECT_FALSE(shop.GetItem("local").IsOnPromotion());

    // Discounting the already discounted 80 would give 64 here.
    shop.ApplyRebateToAll(20);
    EXPECT_EQ(80, shop.GetItem("served").GetHardPrice()) << "a refresh changes nothing";
    shop.EndPromotions();
    EXPECT_FALSE(shop.IsPromotionActive());
    EXPECT_EQ(100, shop.GetItem("served").GetHardPrice());
    // Ending with no promotion running is allowed and leaves the shop as it is.
    shop.EndPromotions();
    EXPECT_FALSE(shop.IsPromotionActive());
}

TEST(ShopPricesTest, AServerNumberSharedByTwoItemsReachesTheGreaterIdOnly) {
    Shop shop;
    shop.AddItem(hardItem("a", 100, 5));
    shop.AddItem(hardItem("b", 100, 5));
    // The price set here becomes the regular one, so the 10 percent below give 50 x 0.9 + 0.5 =
    // 45.5, cut to 45.
    shop.SetServerItemPrice(5, 50);
    EXPECT_EQ(50, shop.GetItem("b").GetHardPrice());
    EXPECT_EQ(100, shop.GetItem("a").GetHardPrice());
    shop.ApplyRebateToServerItem(5, 10);
    EXPECT_EQ(45, shop.GetItem("b").GetHardPrice());
    EXPECT_EQ(100, shop.GetItem("a").GetHardPrice());
    EXPECT_TRUE(shop.IsPromotionActive());

    Shop other;
    other.AddItem(hardItem("c", 100, 5));
    other.ApplyRebateToServerItem(6, 10);
    other.SetServerItemPrice(6, 1);
    EXPECT_FALSE(other.IsPromotionActive()) << "no item of the number";
    EXPECT_EQ(100, other.GetItem("c").GetHardPrice());
}

} // namespace
