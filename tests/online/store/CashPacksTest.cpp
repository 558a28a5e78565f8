/*
 * Checks how the shop presents cash packs: scaled amounts, bonus and price texts, the order weight
 * of entries and the wait for the catalogue. Most tests fill a StoreItem with properties and
 * compare the texts made from it. The last one steps a real InGameAppStore frame by frame against
 * a scripted catalogue.
 */
#include "online/store/CashPacks.h"
#include "online/store/InGameAppStore.h"
#include "platform/store/PurchaseLibrary.h"
#include "platform/ui/ViewKinds.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

StoreItem Pack(int32_t amount, int32_t promoAmount) {
    StoreItem item;
    item.SetNumberProperty("amount", amount);
    item.SetNumberProperty("promo_amount", promoAmount);
    return item;
}

TEST(CashPacksTest, APackOfAHundredAtOneAndAQuarterShowsAHundredAndTwentyFivePlusSixtyThree) {
    EXPECT_EQ(ScalePackAmount(100, 1.25), 125);
    // floor(150 x 1.25 + 0.5) - 125 = 63
    EXPECT_EQ(GetPackBonusText(Pack(100, 150), 1.25, "bonus"), "+ 63 bonus");
}

TEST(CashPacksTest, OnlyAPromotionAmountAboveTheAmountGivesABonus) {
    // A promotion amount of 0 gives no bonus even over the negative amount -5, while a promotion
    // of 1 over an amount of 0 gives "+ 1".
    const std::vector<std::pair<int32_t, int32_t>> noBonus = {{100, 100}, {100, 50}, {0, 0}, {-5, 0}};
    for (const auto& [amount, promo] : noBonus)
        EXPECT_EQ(GetPackBonusText(Pack(amount, promo), 1, "bonus"), "") << amount << " " << promo;
    EXPECT_EQ(GetPackBonusText(Pack(0, 1), 1, "bonus"), "+ 1 bonus");
}

TEST(CashPacksTest, AScaledAmountStaysANumberWhateverTheMultiplier) {
    // Products beyond the 32-bit range are held at its nearest end. NaN has no nearest end, so its
    // result is fixed as the minimum.
    EXPECT_EQ(ScalePackAmount(100, 1e30), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ScalePackAmount(100, -1e30), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ScalePackAmount(100, std::numeric_limits<double>::quiet_NaN()),
              std::numeric_limits<int32_t>::min());
    // 3 x 0.5 is 1.5, which rounds to 2.
    EXPECT_EQ(ScalePackAmount(3, 0.5), 2) << "half rounds up";
}

// Scaled to both ends of the 32-bit range, the difference is 2147483647 + 2147483648 and wraps not.
TEST(CashPacksTest, TheBonusOfAmountsAtBothEndsOfTheRangeIsTheirWholeDifference) {
    EXPECT_EQ(GetPackBonusText(Pack(-100, 100), 1e30, "bonus"), "+ 4294967295 bonus");
}

TEST(CashPacksTest, PriceTextsFollowWhatTheStoreGave) {
    struct Case {
        const char* name;
        std::optional<std::string> localized, localizedRegular;
        double price, regular;
        PackPriceTexts expected;
        bool promoShown;
    };
    // The rebate comes from the numbers: 7.5 against 10 is 25% less. It is left blank when the
    // regular price is 0, and also when there is no price text at all. With both texts present,
    // the regular one fills the price and the current one the promotion price.
    const std::vector<Case> cases = {
        {"a rebate", "$7.50", "$10.00", 7.5, 10, {"$10.00", "$7.50", "-25%"}, true},
        {"a regular price only", std::nullopt, "$10.00", 7.5, 10, {"$10.00", "", "-25%"}, false},
        {"a price only", "$0.99", std::nullopt, 0.99, 0, {"$0.99", "", ""}, false},
        {"no price text", std::nullopt, std::nullopt, 0.99, 10, {"", "", ""}, false},
        {"a regular price of 0", "$0.99", "$0.00", 0.99, 0, {"$0.00", "$0.99", ""}, true},
    };
    for (const Case& test : cases) {
        StoreItem item;
        // A missing text is left unset on the item, which is not the same as setting an empty one.
        if (test.localized) item.SetStringProperty("localized_price", *test.localized);
        if (test.localizedRegular) item.SetStringProperty("localized_regular_price", *test.localizedRegular);
        item.SetNumberProperty("price", test.price);
        item.SetNumberProperty("regular_price", test.regular);
        const PackPriceTexts texts = GetPackPriceTexts(item);
        EXPECT_EQ(texts.price, test.expected.price) << test.name;
        EXPECT_EQ(texts.promoPrice, test.expected.promoPrice) << test.name;
        EXPECT_EQ(texts.rebate, test.expected.rebate) << test.name;
        EXPECT_EQ(texts.ShowsPromoPrice(), test.promoShown) << test.name;
    }
}

TEST(CashPacksTest, TheSeventhAndLaterEntriesWeighSix) {
    // Nine positions run past the cap, so positions 6, 7 and 8 share the weight 6.
    std::vector<int32_t> weights;
    for (int32_t position = 0; position < 9; ++position)
        weights.push_back(GetPackWeight(position));
    EXPECT_EQ(weights, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 6, 6}));
}

TEST(CashPacksTest, OnlyWhileTheCatalogueIsRequestedDoesTheShopWaitWithASpinner) {
    platform::resetStore();
    platform::scriptStoreCatalogue({true, R"({"products": []})", 0});
    InGameAppStore store;
    store.Init();
    std::vector<std::pair<int32_t, bool>> waits; // state, waited
    // Each frame notes the state and whether the shop waited, then updates the store, which moves
    // the state on by one: 0, 1, 2. Only state 2 waits.
    for (int frame = 0; frame < 3; ++frame) {
        waits.emplace_back(store.GetState(), WaitForCatalogue(store, 2));
        if (waits.back().second) {
            ASSERT_NE(store.GetActivityIndicator(), nullptr);
            EXPECT_TRUE(store.GetActivityIndicator()->isAnimating());
            EXPECT_EQ(store.GetPendingTab(), 2);
            // Hidden again so that the spinner does not outlast the frame that showed it.
            store.HideActivityIndicator();
        } else {
            EXPECT_EQ(store.GetActivityIndicator(), nullptr);
        }
        store.Update(16);
    }
    EXPECT_EQ(waits, (std::vector<std::pair<int32_t, bool>>{{0, false}, {1, false}, {2, true}}));
    // The third update has taken in the catalogue, and an empty product list still counts as
    // ready.
    EXPECT_FALSE(WaitForCatalogue(store, 2)) << "ready";
    platform::resetStore();
}

} // namespace
