// Buying in the shop and closing it, as the shop movie calls its natives: the prices against the
// balances, the hard-currency shop when they fall short, and what a closed shop does with a purchase.
#include "ShopNativesFixture.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/ModeId.h"
#include "game/social/PackPrompts.h"
#include "game/ui/shop/ShopNatives.h"
#include "platform/apple/AdsRedirect.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/ASArray.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gametest::ShopNativesFixture;

constexpr int32_t kBoughtItemRequirement = 59;
constexpr int32_t kShopButtonPressed = 46;
constexpr int32_t kUiActionEvent = 23030;

// Kept in a static because the tracking observer captures nothing and needs somewhere to write. It
// outlives a test, so its user clears it first.
std::vector<int32_t>& trackedActions() {
    static std::vector<int32_t> actions;
    return actions;
}

class ShopNativesTest : public ShopNativesFixture {
protected:
    void SetUp() override {
        ShopNativesFixture::SetUp();
        // The catcher needs its event type before it is registered, as the type decides which
        // events it is meant for.
        catcher_.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
        game_->getEventManager().addEventReceiver(&catcher_, 1, {});
        // Content equal to this constant is what makes an item the lottery's, whatever the item's
        // own id.
        setString(ConstantId::LotteryShopItem, "LOTTERY_TICKET");
        UseTexts(
            {{{90, {"ASK", "Hatch #Monster#?"}}, {158, {"OK", "Ok"}}, {202, {"NO_NEST", "No nest left"}}},
             {{"DRAKE_NAME", "Drake"}},
             {}});
    }
    void TearDown() override {
        // The event manager was given the member's address, so the catcher is taken out before the
        // base teardown.
        game_->getEventManager().removeEventReceiver(&catcher_);
        ShopNativesFixture::TearDown();
    }

    void balances(int32_t soft, int32_t hard) {
        game_->playerProfile->softAccount.SetBalance(soft);
        game_->playerProfile->hardAccount.SetBalance(hard);
    }
    // Replaces the name key derived from the id, so that an item of whatever id has a text in the
    // table loaded by SetUp. The item is listed in the shop but filed in no subcategory.
    void addItem(const std::string& id, const std::string& content, int32_t soft, int32_t hard) {
        ShopItem item = shopItem(id, content, soft, hard);
        item.SetNameKey("DRAKE_NAME");
        game_->shop->AddItem(item);
    }
    // The native takes the item id as its second argument and leaves its answer in the call's
    // result, which the next native call through the same object replaces.
    bool buy(const std::string& id) {
        NativeShopBuyItem(Call({plume::ASValue(0), plume::ASValue(id.c_str())}));
        return Call.result.toBool();
    }
    // The arguments are, in order, the category index to start from next time, whether the player
    // confirmed, and the item id; tests leave out the later ones to act out a cancel.
    void closeShop(std::vector<plume::ASValue> arguments) { NativeShopClosed(Call(arguments)); }
    // Events wait in a queue, so they are dispatched first; without that the catcher would not yet
    // have seen them.
    std::vector<std::string> Posted() {
        game_->getEventManager().dispatchQueuedEvents();
        return catcher_.seen;
    }
    // Looks for the exact text anywhere in the log, so it tells nothing of order or number; tests
    // that need these compare the whole list.
    bool called(const std::string& call) const {
        const std::vector<std::string> calls = MenuCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    testsupport::ScriptCommandCatcher catcher_;
};

TEST_F(ShopNativesTest, AnAffordableItemThatClosesTheShopIsAcceptedOnceAndWaitsForTheShopToClose) {
    addItem("NEST", "nest", 50, 0);
    // The balance equals the price, 50 against 50, which has to be enough.
    balances(50, 0);
    EXPECT_TRUE(buy("NEST"));
    EXPECT_TRUE(game_->shop->IsPurchasePending());
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"PushMenu(menu_waitingForAction)"}));
    // The balance still covers the price, so the refusal can come from the pending purchase alone.
    EXPECT_FALSE(buy("NEST")) << "a purchase is pending";
    EXPECT_EQ(MenuCalls().size(), 1u) << "nothing else opens";
    EXPECT_EQ(game_->playerProfile->softAccount.GetBalance(), 50) << "nothing is spent";
    EXPECT_TRUE(soundsAmong({"EVT_SPEND_OUTOFCASH"}).empty());
}

TEST_F(ShopNativesTest, EveryBuyIsReportedWithTheIdCutToFifteenCharacters) {
    addItem("A_VERY_LONG_ITEM_ID", "nest", 1, 0);
    EXPECT_FALSE(buy("UNKNOWN")) << "an id the shop does not list contains nothing";
    // The result is left unchecked, since this test sets no balances and is about the report. The
    // id has 19 characters, of which the first 15 are reported.
    buy("A_VERY_LONG_ITEM_ID");
    EXPECT_EQ(Posted(), (std::vector<std::string>{"BuyItem/UNKNOWN", "BuyItem/A_VERY_LONG_ITE"}));
}

TEST_F(ShopNativesTest, AnItemThePlayerCannotAffordOpensTheCashShopOnTheTabOfItsCurrency) {
    struct Case {
        const char* what;
        int32_t soft, hard, softBalance, hardBalance, tab;
    };
    // The second case sets the rule for the tab: soft is short by 1 and hard is just enough, yet
    // the hard tab opens because the item has a hard price. The third has no hard price, so 100
    // hard does not help and the soft tab opens.
    const Case cases[] = {
        {"hard short", 0, 5, 100, 4, 1},
        {"only soft short of an item with a hard price", 60, 5, 59, 5, 1},
        {"soft only", 60, 0, 59, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addItem(c.what, "nest", c.soft, c.hard);
        balances(c.softBalance, c.hardBalance);
        // A fresh recorder for each case, so that exactly one sound can be expected each time.
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
        // Reset to a value that is no tab, or the 1 left by the first case would satisfy the
        // second without the shop setting it.
        game_->shop->requestedCurrency = -1;
        EXPECT_FALSE(buy(c.what));
        EXPECT_EQ(game_->shop->requestedCurrency, c.tab);
        EXPECT_EQ(game_->shop->hardCashShopReturnState, 2);
        EXPECT_TRUE(called("RootLoadSwf(HardCashShopMenu)"));
        EXPECT_EQ(soundsAmong({"EVT_SPEND_OUTOFCASH"}).size(), 1u);
        EXPECT_FALSE(game_->shop->IsPurchasePending());
    }
}

TEST_F(ShopNativesTest, APricedMonsterWithoutAFreeNestIsRefusedWithThePromptAndThePurchaseEnds) {
    addMonsterTemplate("drake", 0, 1, 2, 3);
    addItem("DRAKE", "drake", 100, 0);
    // Set by hand in place of an accepted buy, so that the end of the purchase can be seen.
    game_->shop->SetPurchasePending(true);
    closeShop({plume::ASValue(3), plume::ASValue(true), plume::ASValue("DRAKE")});
    EXPECT_TRUE(called("menu_prompt.setUid(ToMuchEggs)"));
    EXPECT_FALSE(game_->shop->IsPurchasePending());
    EXPECT_FALSE(called("RootUnLoadSwf(ShopMenu)")) << "the shop stays open";
    // The waiting menu goes although the shop stays, so the player is not left behind it.
    EXPECT_TRUE(called("PopMenu(menu_waitingForAction)"));
}

TEST_F(ShopNativesTest, AFreeNestAsksToConfirmThePricedMonster) {
    addMonsterTemplate("drake", 0, 1, 2, 3);
    addItem("DRAKE", "drake", 100, 0);
    // This nest spot is what sets the test apart from the refused one: same monster, same price,
    // same arguments.
    grid().GetOrAddCell(4, 4).MakeNestSpot();
    closeShop({plume::ASValue(3), plume::ASValue(true), plume::ASValue("DRAKE")});
    EXPECT_TRUE(called("PushMenu(menu_shopConfirm)"));
    EXPECT_FALSE(called("menu_prompt.setUid(ToMuchEggs)"));
    EXPECT_EQ(requirementCount(kBoughtItemRequirement), 0) << "nothing is placed before the answer";
}

TEST_F(ShopNativesTest, AFreeMonsterIsPlacedAsBoughtAndCountsForTheGoals) {
    addMonsterTemplate("drake", 0, 1, 2, 3);
    // With both prices 0 there is nothing to confirm, so closing the shop places the monster
    // directly.
    addItem("DRAKE", "drake", 0, 0);
    grid().GetOrAddCell(4, 4).MakeNestSpot();
    // The count is compared with its value before the close, so monsters already on the island do
    // not matter.
    const size_t before = game_->GetManagers().GetMonsterManager()->instances.size();
    closeShop({plume::ASValue(3), plume::ASValue(true), plume::ASValue("DRAKE")});
    EXPECT_EQ(game_->GetManagers().GetMonsterManager()->instances.size(), before + 1) << "its egg is laid";
    // Has to hold before going on, because the event found below is dereferenced without a check.
    ASSERT_EQ(requirementCount(kBoughtItemRequirement), 1);
    const auto sent = std::find_if(recorder_->events.begin(), recorder_->events.end(),
                                   [](const auto& event) { return event.kind == kBoughtItemRequirement; });
    EXPECT_EQ(sent->text1, "DRAKE");
    // The whole log is compared, so the order counts: the shop is popped, then unloaded, and the
    // waiting menu goes last. No confirm menu may appear.
    const std::vector<std::string> closing = {"PopMenu(shop_all)", "RootUnLoadSwf(ShopMenu)",
                                              "PopMenu(menu_waitingForAction)"};
    EXPECT_EQ(MenuCalls(), closing);
}

// The bought item's pack has not come: the player is asked about it, nothing is placed and the shop
// stays loaded.
TEST_F(ShopNativesTest, AnItemWhosePackIsMissingAsksForThePackAndLeavesTheShopOpen) {
    addMonsterTemplate("drake", 0, 1, 2, 3);
    ShopItem item = shopItem("DRAKE", "drake", 0, 0);
    // The item is built here and not through addItem because the pack name has to be on it before
    // the shop gets it.
    item.SetPackName("PACK_LATER");
    game_->shop->AddItem(item);
    // The nest is free and the item costs nothing, so the missing pack is the one thing left to
    // hold the monster back.
    grid().GetOrAddCell(4, 4).MakeNestSpot();
    const size_t before = game_->GetManagers().GetMonsterManager()->instances.size();
    closeShop({plume::ASValue(3), plume::ASValue(true), plume::ASValue("DRAKE")});
    EXPECT_EQ(game_->requestedPackName, "PACK_LATER");
    EXPECT_EQ(game_->GetPackPrompts().GetShown(), PackPrompts::NOT_AVAILABLE);
    EXPECT_EQ(game_->GetManagers().GetMonsterManager()->instances.size(), before) << "nothing placed";
    EXPECT_EQ(requirementCount(kBoughtItemRequirement), 0);
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"PopMenu(menu_waitingForAction)"});
}

TEST_F(ShopNativesTest, TheLotteryItemOpensTheLotteryAndCountsNoPurchase) {
    // The id is TICKET; it is the content that matches the lottery constant from SetUp.
    addItem("TICKET", "LOTTERY_TICKET", 10, 0);
    // The modes are created before the close, which is expected to switch the home to the
    // lottery's.
    home_->CreateModes();
    home_->SetIslandLotteryEnabled(true);
    closeShop({plume::ASValue(3), plume::ASValue(true), plume::ASValue("TICKET")});
    EXPECT_EQ(home_->GetActiveInteractionModeId(), kLotteryMode);
    EXPECT_EQ(requirementCount(kBoughtItemRequirement), 0);
    EXPECT_TRUE(called("RootUnLoadSwf(ShopMenu)"));
}

TEST_F(ShopNativesTest, ACancelClosesTheShopAndOnlyTheFirstCategoryConfirmedLeavesTheTimers) {
    struct Case {
        std::vector<plume::ASValue> arguments;
        bool timerRuns;
        bool popsWaiting;
    };
    // The first three are cancels: no flag, a flag without an item id, and a flag of false. The
    // last two are confirmed with an id the shop does not list, and differ in the category index
    // alone: 0 leaves the timer running, 3 stops it.
    const Case cases[] = {
        {{plume::ASValue(3)}, false, false},
        {{plume::ASValue(3), plume::ASValue(true)}, false, false},
        {{plume::ASValue(3), plume::ASValue(false), plume::ASValue("NEST")}, false, false},
        {{plume::ASValue(0), plume::ASValue(true), plume::ASValue("UNKNOWN")}, true, true},
        {{plume::ASValue(3), plume::ASValue(true), plume::ASValue("UNKNOWN")}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        // Each case gets a new manager and movie, so its checks do not find calls logged by the
        // case before.
        delete game_->menuManager;
        game_->menuManager = contractHud_.MakeMenus({[] {
            testsupport::ContractClip root = testsupport::contractClip("");
            root.methods = {"PushMenu", "PopMenu", "RootLoadSwf", "RootUnLoadSwf"};
            return root;
        }()});
        // Started anew each time, since four of the five cases stop it.
        game_->GetUsageTimers().Start(kShopTimer);
        closeShop(c.arguments);
        EXPECT_EQ(game_->GetUsageTimers().IsRunning(kShopTimer), c.timerRuns);
        // The start index is taken from the first argument on a cancel as well.
        EXPECT_EQ(GetShopStartIndex(), c.arguments[0].toNumber());
        EXPECT_EQ(called("PopMenu(menu_waitingForAction)"), c.popsWaiting);
        const bool cancel = c.arguments.size() < 3 || !c.arguments[1].toBool();
        EXPECT_EQ(called("RootUnLoadSwf(ShopMenu)"), cancel);
    }
}

TEST_F(ShopNativesTest, AFlippedCardCountsForTheGoalsOfWhatTheItemContains) {
    addMonsterTemplate("drake", 3, 1, 2, 3);
    addItem("DRAKE", "drake", 10, 0);
    addTemplate("hut", IC_HABITAT, 1, 1);
    // The hut is filed in a category because its event carries the category's id, CAT_HOMES, and
    // not the name key or the item id.
    addCategory("CAT_HOMES", "SHPCAT_HABITATS", 0, true, {shopItem("HUT", "hut", 10, 0)});
    addItem("ROCK", "no_template", 10, 0);
    struct Case {
        const char* id;
        bool flipped;
        std::vector<std::string> sent;
    };
    // Each expected text is the event's kind, number and text, so "55 3 " ends in a blank for its
    // empty text. A monster sends its element first and its template id second; content without a
    // template, an unknown id and a card not flipped send nothing.
    const Case cases[] = {
        {"DRAKE", true, {"55 3 ", "56 0 drake"}},
        {"DRAKE", false, {}},
        {"HUT", true, {"57 0 CAT_HOMES"}},
        {"ROCK", true, {}},
        {"UNKNOWN", true, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, as the recorder would otherwise still hold the events sent by the
        // earlier cards.
        recorder_->events.clear();
        NativeCardFlips(Call({plume::ASValue(c.id), plume::ASValue(c.flipped)}));
        std::vector<std::string> sent;
        for (const auto& event : recorder_->events)
            sent.push_back(std::to_string(event.kind) + " " + std::to_string(event.number1) + " " +
                           event.text1);
        EXPECT_EQ(sent, c.sent) << c.id << " " << c.flipped;
    }
}

TEST_F(ShopNativesTest, TheShownCategoryIsTrackedByItsNameAndThePromotionsFlagIsTheShops) {
    addCategory("C1", "SHPCAT_HABITATS", 0, true, {});
    addCategory("C2", "SHPCAT_OTHER", 1, true, {});
    trackedActions().clear();
    TrackingEvents::SetEnabled(true);
    // Keeps the first value of UI action events and drops other events and those without values.
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        if (id == kUiActionEvent && !values.empty()) trackedActions().push_back(values[0]);
    });
    for (const char* id : {"C1", "C2", "UNKNOWN"})
        NativeCategoryItemsLoading(Call({plume::ASValue(id)}));
    // Taken off before the checks, so later tracking events no longer reach the list.
    TrackingEvents::SetObserver(nullptr);
    // One action for three calls: C1 is tracked by its name key, while the other key and the
    // unknown id add nothing.
    EXPECT_EQ(trackedActions(), std::vector<int32_t>{24879});

    NativeShopHasPromos(Call({}));
    EXPECT_FALSE(Call.result.toBool());
    game_->shop->ApplyRebateToAll(10);
    NativeShopHasPromos(Call({}));
    EXPECT_TRUE(Call.result.toBool());
}

// A second tap on the shop's button while its movie still loads loads it no second time.
TEST_F(ShopNativesTest, ATapOnTheShopButtonWhileTheShopLoadsLoadsNothingMore) {
    const auto loads = [this] {
        const std::vector<std::string> calls = MenuCalls();
        return std::count(calls.begin(), calls.end(), "RootLoadSwf(ShopMenu)");
    };
    NativeMenuShopOnUp(Call({}));
    // The second tap proves something only while the first load is pending, so the test stops here
    // if it is not.
    ASSERT_TRUE(game_->GetMenuManager()->IsLoadPending("ShopMenu"));
    NativeMenuShopOnUp(Call({}));
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(requirementCount(kShopButtonPressed), 1) << "nor is it a second press for the goals";
    // The movie's report that it has loaded is what ends the pending state.
    NativeShopSwfWasLoaded(Call({}));
    EXPECT_FALSE(game_->GetMenuManager()->IsLoadPending("ShopMenu"));
}

// The loaded shop shows its free-cash button only while the ads have an offer.
TEST_F(ShopNativesTest, TheLoadedShopShowsTheFreeCashButtonOnlyWithAnOffer) {
    AdsRedirect* redirect = AdsRedirect::GetInstance();
    ASSERT_NE(redirect, nullptr);
    const plume::CharacterHandle button = game_->GetMenuManager()->GetMovie()->find("shop_all.btn_buyMoney");
    // Of these answers just "0" means no offer. It stands between the other two, so the button has
    // to go from shown to hidden and back.
    for (const char* answer : {"3", "0", "1"}) {
        redirect->CheckFreeCash();
        redirect->FreeCashAnswered(answer);
        game_->GetMenuManager()->RootLoadSwf("ShopMenu");
        NativeShopSwfWasLoaded(Call({}));
        EXPECT_EQ(button.isVisible(), std::string(answer) != "0") << answer;
    }
    // Asked again and left unanswered. The last answer showed the button, so it has to be hidden
    // anew here and cannot simply have stayed hidden.
    redirect->CheckFreeCash();
    game_->GetMenuManager()->RootLoadSwf("ShopMenu");
    NativeShopSwfWasLoaded(Call({}));
    EXPECT_FALSE(button.isVisible()) << "while the ads are still asked";
    EXPECT_TRUE(called("PushMenu(shop_all)"));
}

TEST_F(ShopNativesTest, TheMiniStoreGivesNoPriceWhileVisitingUnlessTheBagHoldsTheItem) {
    ShopSubcategory mini("MINI");
    game_->shop->AddSubcategory(mini);
    game_->shop->SetMiniShopSubcategory("MINI");
    for (const char* id : {"FOOD", "TOY"}) {
        ShopItem item = shopItem(id, id, 10, 0);
        game_->shop->AddItem(item);
        game_->shop->AddItemToSubcategory(mini, item);
    }
    // The bag holds TOY and not FOOD, the one difference between two items otherwise made alike.
    game_->playerProfile->GetInventory().Add("TOY", 2);
    game_->gameStateKind = 1;
    // The array is the out-parameter that the native fills; the smart pointer keeps it alive while
    // its entries are read.
    plume::smart_ptr<plume::ASArray> entries(plume::ASArray::create(nullptr));
    NativeGetMiniStoreContent(Call({plume::ASValue(static_cast<plume::ASObject*>(entries.get()))}));
    // Back to the usual state before the assertion, which would return from the test and skip this
    // line.
    game_->gameStateKind = 0;
    ASSERT_EQ(entries->size(), 2);
    std::map<std::string, bool> priced;
    for (const plume::ASValue& entry : entries->elements()) {
        plume::ASValue uid, price;
        entry.toObject()->getMember(plume::ASValue("uid"), &uid);
        entry.toObject()->getMember(plume::ASValue("price"), &price);
        // An undefined price member is how an entry says it has no price. Keyed by uid, the
        // comparison does not depend on the order of the entries.
        priced[uid.toString()] = !price.isUndefined();
    }
    EXPECT_EQ(priced, (std::map<std::string, bool>{{"FOOD", false}, {"TOY", true}}));
}

} // namespace
