/*
 * Drives the in-app store through its states with scripted platform answers and checks what the
 * game sees of it: state, sorted list, promotions and hook calls. A test scripts a catalogue with
 * Answer, calls Init and then feeds frames through Update, which moves the store from starting to
 * ready or failed. Reset and RequestTransaction change the state at once, without an update. The
 * scripts live outside the store and are shared by the tests, so they are reset around each test
 * and again between the cases of a loop.
 */
#include "online/store/InGameAppStore.h"
#include "platform/store/PurchaseLibrary.h"
#include "platform/ui/ViewKinds.h"
#include "support/NestedText.h"
#include "support/StoreCatalogueWriter.h"

#include <gtest/gtest.h>

namespace {

using platform::PurchaseOutcome;
using testsupport::storeCatalogueText;
using testsupport::storeProduct;

// One frame's step in milliseconds. The purchase test expects its request to be still open after
// one such step, so this has to stay below kTransactionTimeoutMs.
constexpr int32_t kFrameMs = 16;

// Holds one store for the tests that need a single start-up. Tests that loop over cases build a
// local store for each case, so that no state carries over from the case before.
class InGameAppStoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetStore(); }
    void TearDown() override { platform::resetStore(); }

    // The three values are success, body and reason. A catalogue that comes has reason 0; the
    // refusal test sends false, an empty body and its code instead.
    static void Answer(const std::string& body) { platform::scriptStoreCatalogue({true, body, 0}); }
    // Start-up, request and answer: three frames.
    static void StartUp(InGameAppStore& store) {
        // Init has to come first: updates before it leave the store in kStarting.
        store.Init();
        // The updates lead through states 1, 2 and 3, so on return a good catalogue is in place
        // and a refused one has already ended in kCatalogueFailed.
        for (int frame = 0; frame < 3; ++frame)
            store.Update(kFrameMs);
    }
    void StartUp() { StartUp(store_); }
    // Reads the ids back in listed order, so that a test can compare the whole order in one
    // expectation.
    std::vector<std::string> SortedIds() const {
        std::vector<std::string> ids;
        const StoreItemListRef list = store_.GetSortedItemList();
        // A missing text property reads as null, which cannot become a std::string. The conversion
        // relies on the store turning down a catalogue with a product that has no id.
        for (size_t i = 0; i < list.GetCount(); ++i)
            ids.push_back(list.GetItem(i).GetStringProperty("id"));
        return ids;
    }

    InGameAppStore store_;
};

TEST_F(InGameAppStoreTest, StartsUpAsksForTheCatalogueAndIsReadyWhenItComes) {
    Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
    // The catalogue is already scripted at this point, so it is the missing Init that holds the
    // store back.
    store_.Update(kFrameMs);
    EXPECT_EQ(store_.GetState(), InGameAppStore::kStarting) << "nothing moves before Init";

    store_.Init();
    std::vector<int32_t> states;
    // One frame more than start-up needs, to show that the state settles at 3 and does not move
    // on.
    for (int frame = 0; frame < 4; ++frame) {
        store_.Update(kFrameMs);
        states.push_back(store_.GetState());
    }
    // Compared as plain numbers, so renumbering the state constants fails here too.
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(SortedIds(), std::vector<std::string>{"gold01"});
}

TEST_F(InGameAppStoreTest, TheListIsEmptyWhileTheCatalogueIsRequested) {
    Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
    store_.Init();
    // Two updates stop one short of the answer, although its body is already scripted.
    store_.Update(kFrameMs);
    store_.Update(kFrameMs);
    // An ASSERT, because the empty list below tells something about the request only while the
    // store is in this state.
    ASSERT_EQ(store_.GetState(), InGameAppStore::kRequestingCatalogue);
    EXPECT_EQ(store_.GetSortedItemList().GetCount(), 0u);
}

TEST_F(InGameAppStoreTest, ARefusedCatalogueLeavesTheStoreWithoutProducts) {
    struct Case {
        std::optional<int32_t> reason; // none: no store answers at all
        bool unavailable;
    };
    // Code 8 makes IsStoreUnavailable true. Code 3 and no answer at all fail the catalogue too,
    // but leave it false.
    for (const Case& test : {Case{std::nullopt, false}, Case{3, false}, Case{8, true}}) {
        platform::resetStore();
        // Without a reason nothing is scripted after the reset, and start-up must still end in
        // failure instead of waiting on.
        if (test.reason) platform::scriptStoreCatalogue({false, std::string(), *test.reason});
        InGameAppStore store;
        StartUp(store);
        EXPECT_EQ(store.GetState(), InGameAppStore::kCatalogueFailed);
        EXPECT_EQ(store.IsStoreUnavailable(), test.unavailable) << test.reason.value_or(-1);
        EXPECT_EQ(store.GetSortedItemList().GetCount(), 0u);
        // With no catalogue there is no product to buy, so the request returns false.
        EXPECT_FALSE(store.RequestTransaction("gold01", 1));
    }
}

TEST_F(InGameAppStoreTest, SortsByCurrencyTextThenPriceThenAmount) {
    // The input runs against each sort key. In gold, 0.99 comes before 4.99, and the two at 0.99
    // go by amount, 100 before 200. The credit twins tie on currency, price and amount and are
    // expected in the order given here.
    Answer(storeCatalogueText(
        {storeProduct("social-cheap", "social", 5, 0.99), storeProduct("gold-dear", "gold", 500, 4.99),
         storeProduct("gold-big", "gold", 200, 0.99), storeProduct("gold-small", "gold", 100, 0.99),
         storeProduct("credit-dear", "credit", 10, 9.99), storeProduct("credit-twin-a", "credit", 5, 1.99),
         storeProduct("credit-twin-b", "credit", 5, 1.99)}));
    StartUp();
    EXPECT_EQ(SortedIds(), (std::vector<std::string>{"credit-twin-a", "credit-twin-b", "credit-dear",
                                                     "gold-small", "gold-big", "gold-dear", "social-cheap"}));
}

TEST_F(InGameAppStoreTest, ProductsAnswerTheirPropertiesByName) {
    testsupport::StoreProductRecord product = storeProduct("gold01", "gold", 100, 7.5);
    product.promoAmount = 150;
    product.regularPrice = 10;
    product.localizedPrice = "$7.50";
    Answer(storeCatalogueText({product}));
    StartUp();
    const StoreItemListRef list = store_.GetSortedItemList();
    // GetItem(0) needs an item to be there, so a wrong count ends the test before it.
    ASSERT_EQ(list.GetCount(), 1u);
    const StoreItem& item = list.GetItem(0);
    EXPECT_STREQ(item.GetStringProperty("virtual_cash_type"), "gold");
    EXPECT_STREQ(item.GetStringProperty("localized_price"), "$7.50");
    // The product has a regular price but no localised text for it. A text that is missing answers
    // null, not an empty string.
    EXPECT_EQ(item.GetStringProperty("localized_regular_price"), nullptr);
    EXPECT_EQ(item.GetIntProperty("amount"), 100);
    EXPECT_EQ(item.GetIntProperty("promo_amount"), 150);
    // 7.5 and 10 are exact in binary, so plain equality works here without a tolerance.
    EXPECT_EQ(item.GetNumberProperty("price"), 7.5);
    EXPECT_EQ(item.GetNumberProperty("regular_price"), 10);
}

TEST_F(InGameAppStoreTest, KeepsTheCurrencyPromotionsWithTheirTexts) {
    // A catalogue without products is still accepted and its promotions are kept, even the second
    // one, which has no texts.
    Answer(storeCatalogueText(
        {}, {{"credit", {{"en", "Double crystals!"}, {"fr", "Cristaux doubles !"}}}, {"social", {}}}));
    StartUp();
    ASSERT_EQ(store_.GetPromoCount(), 2);
    EXPECT_STREQ(store_.GetPromo(0)->GetText("fr"), "Cristaux doubles !");
    // A language without a text answers null; there is no falling back to the English one.
    EXPECT_EQ(store_.GetPromo(0)->GetText("de"), nullptr);
    // Two promotions make 0 and 1 the valid indexes. The first index past the end and a negative
    // one both answer null.
    EXPECT_EQ(store_.GetPromo(2), nullptr);
    EXPECT_EQ(store_.GetPromo(-1), nullptr);
    std::vector<bool> flags;
    // Asks from -1 to 3. With credit and social promoted, 1 and 2 answer true, 0 answers false,
    // and the numbers at both ends are simply false.
    for (int32_t type = -1; type <= 3; ++type)
        flags.push_back(store_.HasCurrencyPromo(type));
    EXPECT_EQ(flags, (std::vector<bool>{false, false, true, true, false}));
}

// The first promotion's end against the store's clock; a passed end leaves no time, not less.
TEST_F(InGameAppStoreTest, ThePromotionsTimeLeftIsItsEndFromNow) {
    // The catalogue gives an end in seconds since the epoch, while the store's clock counts
    // microseconds; kPerSecond converts between them.
    constexpr int64_t kNowSeconds = 1700000000;
    constexpr int64_t kPerSecond = 1000000;
    testsupport::StorePromoRecord ending{"gold", {}, double(kNowSeconds + 90)};
    // Second in the list and ending much later, so a store that took the wrong promotion would be
    // off by more than an hour.
    testsupport::StorePromoRecord later{"credit", {}, double(kNowSeconds + 5000)};
    Answer(storeCatalogueText({}, {ending, later}));
    // A quarter of a second past the full second: 90 seconds less 250000 microseconds leaves
    // 89750000, so rounding to whole seconds would fail.
    int64_t now = kNowSeconds * kPerSecond + 250000;
    // The clock reads now by reference, so adding to it moves the store's time. The time left
    // follows at the next call, with no Update between.
    store_.SetClock([&now] { return now; });
    StartUp();
    ASSERT_TRUE(store_.GetPromoTimeLeft());
    EXPECT_EQ(*store_.GetPromoTimeLeft(), 90 * kPerSecond - 250000) << "the first promotion's";
    // The clock now stands 100.25 seconds past the starting second, 10.25 after the end.
    now += 100 * kPerSecond;
    EXPECT_EQ(*store_.GetPromoTimeLeft(), 0);

    // Two ways to have no time left to tell: no promotion at all, and a first promotion without an
    // end. The second promotion's end is not used in its place.
    for (const std::vector<testsupport::StorePromoRecord>& promos :
         {std::vector<testsupport::StorePromoRecord>{}, {{"gold", {}, std::nullopt}, later}}) {
        platform::resetStore();
        Answer(storeCatalogueText({}, promos));
        InGameAppStore store;
        StartUp(store);
        EXPECT_FALSE(store.GetPromoTimeLeft()) << promos.size() << " promotions";
    }
}

TEST_F(InGameAppStoreTest, APurchaseEndsAsTheStoreSaysAndTheStoreIsReadyAgain) {
    struct Case {
        PurchaseOutcome outcome;
        int32_t endState;
    };
    // A cancelled purchase ends in the same state as a failed one; the outcome passed to the hook
    // is what tells them apart.
    for (const Case& test : {Case{PurchaseOutcome::Succeeded, InGameAppStore::kTransactionSucceeded},
                             Case{PurchaseOutcome::Failed, InGameAppStore::kTransactionFailed},
                             Case{PurchaseOutcome::Cancelled, InGameAppStore::kTransactionFailed}}) {
        platform::resetStore();
        Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
        InGameAppStore store;
        std::vector<std::pair<std::string, PurchaseOutcome>> ended;
        InGameAppStore::Hooks hooks;
        hooks.transactionEnded = [&ended](const std::string& id, PurchaseOutcome outcome) {
            ended.emplace_back(id, outcome);
        };
        store.SetHooks(hooks);
        StartUp(store);

        ASSERT_TRUE(store.RequestTransaction("gold01", 1));
        EXPECT_EQ(store.GetState(), InGameAppStore::kTransactionRequested);
        // The refused second request starts nothing either, as the single started purchase at the
        // end of the loop confirms.
        EXPECT_FALSE(store.RequestTransaction("gold01", 1)) << "one purchase at a time";
        store.Update(kFrameMs);
        EXPECT_EQ(store.GetState(), InGameAppStore::kTransactionRequested) << "the store has not answered";

        // Scripted only after an update without an answer, so that the purchase is first seen
        // waiting.
        platform::scriptStorePurchase(test.outcome);
        store.Update(kFrameMs);
        // The end state lasts for one update: the one that takes the answer enters it, and the
        // next returns to kReady.
        EXPECT_EQ(store.GetState(), test.endState);
        store.Update(kFrameMs);
        EXPECT_EQ(store.GetState(), InGameAppStore::kReady);
        EXPECT_EQ(ended, (std::vector<std::pair<std::string, PurchaseOutcome>>{{"gold01", test.outcome}}));
        EXPECT_EQ(platform::startedStorePurchases(), std::vector<std::string>{"gold01"});
    }
}

TEST_F(InGameAppStoreTest, APurchaseWithoutAnswerFailsAfterItsTimeOut) {
    Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
    StartUp();
    ASSERT_TRUE(store_.RequestTransaction("gold01", 1));
    // No answer is scripted. The store adds up the time of its updates: one millisecond short of
    // the limit the purchase is open, and the single millisecond after it brings the sum to the
    // limit.
    store_.Update(InGameAppStore::kTransactionTimeoutMs - 1);
    EXPECT_EQ(store_.GetState(), InGameAppStore::kTransactionRequested);
    store_.Update(1);
    EXPECT_EQ(store_.GetState(), InGameAppStore::kTransactionFailed);
}

TEST_F(InGameAppStoreTest, TheSpinnerWaitsForTheCatalogueAndTheShopFillsItsTabOnce) {
    platform::Window window({0, 0, 480, 320});
    // The store is never handed this window, yet the spinner is expected in it, so it is made key
    // and visible before the spinner is asked for.
    window.makeKeyAndVisible();
    Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
    std::vector<int32_t> refreshed;
    InGameAppStore::Hooks hooks;
    hooks.refreshShop = [&refreshed](int32_t tab) { refreshed.push_back(tab); };
    store_.SetHooks(hooks);
    // Not StartUp, whose third update would bring the catalogue before the spinner is shown.
    store_.Init();
    store_.Update(kFrameMs);
    store_.Update(kFrameMs);

    // The 1 is the tab that the refresh hook is to receive later.
    store_.ShowActivityIndicator(1);
    const platform::ActivityIndicatorView* spinner = store_.GetActivityIndicator();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->superview(), &window);
    EXPECT_EQ(spinner->geometry().center, (platform::Point{240, 160}));
    EXPECT_TRUE(refreshed.empty());

    store_.Update(kFrameMs); // the catalogue comes
    // Further frames give a repeated refresh the chance to show; the list must still hold a single
    // entry.
    store_.Update(kFrameMs);
    store_.Update(kFrameMs);
    EXPECT_EQ(refreshed, std::vector<int32_t>{1});
    EXPECT_FALSE(store_.HasPendingRefresh());

    // Hiding must take the view out of the window as well, not just drop the store's pointer to
    // it.
    store_.HideActivityIndicator();
    EXPECT_EQ(store_.GetActivityIndicator(), nullptr);
    EXPECT_TRUE(window.subviews().empty());
}

TEST_F(InGameAppStoreTest, AHiddenSpinnerLeavesTheShopAsItIs) {
    Answer(storeCatalogueText({}));
    int32_t refreshes = 0;
    InGameAppStore::Hooks hooks;
    hooks.refreshShop = [&refreshes](int32_t) { ++refreshes; };
    store_.SetHooks(hooks);
    // Shown and hidden before start-up, so the refresh is given up before a catalogue could set it
    // off.
    store_.ShowActivityIndicator(2);
    store_.HideActivityIndicator();
    StartUp();
    store_.Update(kFrameMs);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(InGameAppStoreTest, AStoreMessageGoesToTheGame) {
    std::vector<int32_t> messages;
    InGameAppStore::Hooks hooks;
    hooks.showMessage = [&messages](int32_t index) { messages.push_back(index); };
    store_.SetHooks(hooks);
    // The index is passed on as it is, so 0 is a message like another and not a sign for none. No
    // Init is needed for this.
    store_.ShowStoreMessage(0);
    EXPECT_EQ(messages, std::vector<int32_t>{0});
}

TEST_F(InGameAppStoreTest, AResetAsksForTheCatalogueAgain) {
    Answer(storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)}));
    StartUp();
    // Scripted before the reset, so gold02 can come only from a new request; gold01 would mean
    // that the old list was kept.
    Answer(storeCatalogueText({storeProduct("gold02", "gold", 300, 1.99)}));
    store_.Reset();
    EXPECT_EQ(store_.GetState(), InGameAppStore::kReset);
    // No second Init: updates alone bring the store from kReset back to kReady.
    for (int frame = 0; frame < 4; ++frame)
        store_.Update(kFrameMs);
    EXPECT_EQ(store_.GetState(), InGameAppStore::kReady);
    EXPECT_EQ(SortedIds(), std::vector<std::string>{"gold02"});
}

TEST_F(InGameAppStoreTest, ADamagedCatalogueIsAnErrorNeverAProductList) {
    // A valid body which the truncated and trailing-bytes cases then spoil, so that the spoiling
    // alone can be the reason for the failure.
    const std::string good = storeCatalogueText({storeProduct("gold01", "gold", 100, 0.99)});
    std::vector<testsupport::StoreProductRecord> tooMany(300, storeProduct("gold01", "gold", 100, 0.99));
    testsupport::StoreProductRecord withoutId = storeProduct("x", "gold", 100, 0.99);
    withoutId.id.reset();
    // Several cases lie just outside a rule. 1e12 is more than the 2147483647 that 32 signed bits
    // hold, and 253402300800 is the first second of the year 10000 in UTC. The 100000 nested
    // levels must end as an ordinary error, where unbounded recursion could exhaust the stack.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"products not a list", R"({"products": {"id": "gold01"}})"},
        {"too many products", storeCatalogueText(tooMany)},
        {"amount over 32 bits", storeCatalogueText({storeProduct("gold01", "gold", 1e12, 0.99)})},
        {"fractional amount", storeCatalogueText({storeProduct("gold01", "gold", 2.5, 0.99)})},
        {"negative price", storeCatalogueText({storeProduct("gold01", "gold", 100, -1)})},
        {"product without id", storeCatalogueText({withoutId})},
        {"deep nesting", R"({"products": [], "promotions": [{"virtual_cash_type": "gold", "texts": )" +
                             testsupport::nestedText(100000, R"({"en": )", "}", "1") + "}]}"},
        {"trailing bytes", good + "}"},
        {"end time not a number", R"({"promotions": [{"virtual_cash_type": "gold", "end_time": "soon"}]})"},
        {"fractional end time", R"({"promotions": [{"virtual_cash_type": "gold", "end_time": 1.5}]})"},
        {"end before the epoch", R"({"promotions": [{"virtual_cash_type": "gold", "end_time": -1}]})"},
        {"end past year 9999",
         R"({"promotions": [{"virtual_cash_type": "gold", "end_time": 253402300800}]})"},
    };
    for (const auto& [name, body] : cases) {
        platform::resetStore();
        Answer(body);
        InGameAppStore store;
        StartUp(store);
        EXPECT_EQ(store.GetState(), InGameAppStore::kCatalogueFailed) << name;
        // A failure has to leave an error text and nothing half read: some bodies are damaged in
        // the promotions alone, so both lists are checked.
        EXPECT_FALSE(store.GetError().empty()) << name;
        EXPECT_EQ(store.GetSortedItemList().GetCount(), 0u) << name;
        EXPECT_EQ(store.GetPromoCount(), 0) << name;
    }
}

TEST_F(InGameAppStoreTest, NamesAPackByItsKindAndNumber) {
    // A known id gives 19 in the upper sixteen bits and the text's number in the lower: 19 * 65536
    // + 32 is 1245216. The number 00, an unknown kind, letters for digits, a missing kind and a
    // missing prefix all answer 0.
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"com.tarnwick.Fablemoor.crystal01", 19 * 65536 + 32},
        {"com.tarnwick.Fablemoor.gold03", 19 * 65536 + 48},
        {"com.tarnwick.Fablemoor.socialpack02", 19 * 65536 + 58},
        {"com.tarnwick.Fablemoor.gold00", 0},
        {"com.tarnwick.Fablemoor.gems01", 0},
        {"com.tarnwick.Fablemoor.goldxx", 0},
        {"com.tarnwick.Fablemoor.1", 0},
        {"gold01", 0},
    };
    // Called on the class, so no store and no start-up are needed.
    for (const auto& [id, text] : cases)
        EXPECT_EQ(InGameAppStore::GetItemDisplayNameTextId(id), text) << id;
}

} // namespace
