// The cash shop's natives as its movie calls them: the packs of a tab from the store's catalogue, the
// wait for that catalogue, the loaded hook and the free-cash prompt.
#include "TextTables.h"
#include "support/game/ContractHud.h"
#include "support/game/EconomyFixture.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/social/NetworkStatus.h"
#include "game/ui/shop/HardCashNatives.h"
#include "online/store/InGameAppStore.h"
#include "platform/store/PurchaseLibrary.h"
#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/MovieObjectFixture.h"
#include "support/NativeCalls.h"
#include "support/ScriptCommandCatcher.h"
#include "support/ScriptMembers.h"
#include "support/StoreCatalogueWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::contractClip;
using testsupport::scriptLength;
using testsupport::scriptMember;
using testsupport::storeProduct;

// Drives the cash shop's script natives against a scripted store catalogue and a fake menu movie,
// then checks what a native hands back, what it calls on the movie and which state the store ends
// in. The fixture prepares the movie, the texts, a profile and a reachable network; a test then
// starts the store, usually ready, sometimes a frame short of it. Natives run through one shared
// call object whose result is read afterwards. Clips, texts and the amount scale must be in place
// before a native runs, since the expected strings are built from them.
constexpr char kPrefix[] = "com.tarnwick.Fablemoor.";
constexpr int32_t kShopFrameMs = 16;
// The one text table that holds the shop's strings in these tests. The numbers added under it in
// SetUp are the entries the natives look up, so a changed entry number shows up as a wrong or
// missing text.
constexpr int32_t kCashShopTexts = 19;

// The store, the network status and the Game's event manager are reached through shared objects,
// so whatever SetUp changes on them is put back in TearDown; otherwise one test's catalogue or
// probe would leak into the next.
class CashShopNativesTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Clears what an earlier test may have scripted, so that each test begins with no
        // catalogue until it calls StartStore.
        platform::resetStore();
        testsupport::ContractClip root = contractClip("");
        // The root's stack methods are declared so that pushes, pops and loads appear in
        // MenuCalls, where the tests compare them in order.
        root.methods = {"PushMenu", "PopMenu", "RootLoadSwf", "RootUnLoadSwf"};
        testsupport::ContractClip shop = contractClip("menu_hardCashShop");
        shop.methods = {"onPopulate"};
        game_->menuManager = contractHud_.MakeMenus({root, shop, contractClip("menu_hardCashShop.header"),
                                                     contractClip("menu_hardCashShop.description"),
                                                     testsupport::contractField("menu_hardCashShop.time"),
                                                     contractClip("menu_hardCashShop.btn_buyMoney"),
                                                     contractClip("freeCash_prompt")});
        // The texts must be added before Load and handed to the Game after it. The patterns with
        // %d are filled by the time-left text, and entry 44 becomes the first pack's description.
        texts_.Add(kCashShopTexts, 24, "Cash shop");
        texts_.Add(kCashShopTexts, 25, "extra");
        texts_.Add(kCashShopTexts, 27, "Over %d days");
        texts_.Add(kCashShopTexts, 28, "%d days left");
        texts_.Add(kCashShopTexts, 29, "%dh %dm left");
        texts_.Add(kCashShopTexts, 30, "%dm %ds left");
        texts_.Add(kCashShopTexts, 44, "Gold sack");
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
        game_->GetOptions().languageIndex = LANGUAGE_ENGLISH;
        PlayerProfile& profile = makeProfile();
        // The 1.25 is the factor on the soft currency's packs: a catalogue amount of 100 is shown
        // as 125. The amounts expected in the tests below depend on it.
        profile.AddLevelRecord({10, 0, 0, 1.25f, 0.0f, 0.0f});
        SetNetwork(true);
        // The catcher's event type is set before it is registered, so it is complete by the time
        // an event can reach it.
        catcher_.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
        game_->getEventManager().addEventReceiver(&catcher_, 1, {});
    }
    // Undoes SetUp while the Game is still there: the catcher and the text service belong to this
    // fixture, so the Game must let go of both before the base class takes its own parts down.
    void TearDown() override {
        game_->getEventManager().removeEventReceiver(&catcher_);
        game_->SetLocalizationService(nullptr);
        SetNetwork(false);
        NetworkStatus::GetInstance()->SetProbe(nullptr);
        platform::resetStore();
        EconomyFixture::TearDown();
    }
    static void SetNetwork(bool reachable) {
        NetworkStatus* network = NetworkStatus::GetInstance();
        // The flag is captured by value, because the probe stays installed and is asked again long
        // after this function has returned.
        network->SetProbe([reachable] { return reachable; });
        // Asks at once with the new probe in place, so the status does not keep the answer of the
        // one before.
        network->IsReachable(true);
    }
    // The store started with the catalogue, after `frames` frames (three make it ready).
    void StartStore(const std::vector<testsupport::StoreProductRecord>& products, int frames = 3,
                    const std::vector<testsupport::StorePromoRecord>& promos = {}) {
        // The platform's answer is scripted before Init, so it is waiting when the store asks for
        // its catalogue. Two updates leave the store in kRequestingCatalogue and the third brings
        // it to kReady; tests of the waiting state pass 2.
        platform::scriptStoreCatalogue({true, testsupport::storeCatalogueText(products, promos), 0});
        InGameAppStore& store = game_->GetAppStore();
        store.Init();
        for (int frame = 0; frame < frames; ++frame)
            store.Update(kShopFrameMs);
    }
    // Returns the content as a value of its own, so a later call through the shared call object
    // does not replace what a test is still reading.
    plume::ASValue Content(double tab) {
        NativeGetHardCashShopContent(Call({plume::ASValue(tab)}));
        return Call.result;
    }
    std::vector<std::string> MenuCalls() const {
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }

    gametest::TextTables texts_;
    testsupport::NativeCalls Call;
    testsupport::ScriptCommandCatcher catcher_;
};

TEST_F(CashShopNativesTest, ATabsPacksShowTheirScaledAmountsBonusesPricesAndWeights) {
    testsupport::StoreProductRecord sack = storeProduct(std::string(kPrefix) + "gold01", "gold", 100, 0.99);
    sack.promoAmount = 150;
    sack.localizedPrice = "0.99 $";
    testsupport::StoreProductRecord reduced = storeProduct(std::string(kPrefix) + "gold02", "gold", 200, 7.5);
    // The rebate comes from the two numeric prices: 7.5 of 10 leaves 25% off. The localized
    // strings are only passed through to the price and bonus texts.
    reduced.regularPrice = 10;
    reduced.localizedPrice = "7.50 $";
    reduced.localizedRegularPrice = "10.00 $";
    std::vector<testsupport::StoreProductRecord> products = {sack, reduced,
                                                             storeProduct("credit01", "credit", 5, 1)};
    // Six more gold packs make eight in all, one more than there are distinct weights, which run
    // from 0 to 6. The credit pack between them must not be counted.
    for (int i = 0; i < 6; ++i)
        products.push_back(storeProduct("gold_more" + std::to_string(i), "gold", 300 + i, 20 + i));
    StartStore(products);
    game_->playerProfile->softAccount.Add(40, false);

    const plume::ASValue content = Content(0.0);
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "label")),
              "<font color=\"#003366\">Cash shop</font>");
    // The balance is read from the account itself and not written as 40, so the test holds
    // whatever the profile started with.
    EXPECT_EQ(scriptMember(content, "coins").toNumber(), game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(scriptMember(content, "currency").toNumber(), 0);
    ASSERT_EQ(scriptLength(content, "packages"), 8) << "the gold packs only";
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.0.description")), "Gold sack<br>x 125");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.0.bonus")), "+ 63 extra");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.0.price")), "0.99 $");
    EXPECT_FALSE(scriptMember(content, "packages.0.strike").toBool());
    // The member must be missing altogether on a pack without a regular price, not merely empty.
    EXPECT_FALSE(testsupport::hasScriptMember(content, "packages.0.rebate"));
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.1.rebate")), "-25%");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.1.price")), "7.50 $");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.1.bonus")), "10.00 $")
        << "the struck price";
    EXPECT_TRUE(scriptMember(content, "packages.1.strike").toBool());
    std::vector<double> weights;
    for (int i = 0; i < 8; ++i)
        weights.push_back(scriptMember(content, "packages." + std::to_string(i) + ".weight").toNumber());
    // The weight follows the pack's place in the list and stops at 6, so the seventh and eighth
    // packs share it.
    EXPECT_EQ(weights, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 6}));
}

// Any place past the first two currencies would do here; 5 is used to show that the tab number
// comes back unchanged as the currency, while coins and packs are taken from the friend account
// and the "social" products.
TEST_F(CashShopNativesTest, ATabPastTheTwoCurrenciesListsTheFriendCurrencysPacks) {
    StartStore({storeProduct("gold01", "gold", 100, 1), storeProduct("social01", "social", 20, 1),
                storeProduct("social02", "social", 40, 2)});
    game_->playerProfile->friendAccount.Add(7, false);
    const plume::ASValue content = Content(5.0);
    EXPECT_EQ(scriptMember(content, "currency").toNumber(), 5);
    EXPECT_EQ(scriptMember(content, "coins").toNumber(), game_->playerProfile->friendAccount.GetBalance());
    ASSERT_EQ(scriptLength(content, "packages"), 2);
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.0.uid")), "social01");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.1.uid")), "social02");
}

// A pack whose amount is below 0 would take currency for money: it is left out of the list, with a
// line; one of 0 is listed as it is.
TEST_F(CashShopNativesTest, APackOfAnAmountBelow0IsNotShown) {
    // The amount is judged and logged after scaling: -5 x 1.25 = -6.25, which the line gives as
    // -6. The pack of 0 beside it fixes the limit, and the packs after the dropped one move up
    // without leaving a gap.
    StartStore({storeProduct("gold01", "gold", -5, 1), storeProduct("gold02", "gold", 0, 1),
                storeProduct("gold03", "gold", 10, 1)});
    // The capture starts after the store does, so that it covers the native's own output.
    testsupport::LogCapture log;
    const plume::ASValue content = Content(0.0);
    ASSERT_EQ(scriptLength(content, "packages"), 2);
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.0.uid")), "gold02");
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "packages.1.uid")), "gold03");
    EXPECT_TRUE(log.contains(twf::kStandardError,
                             "Store product gold01: its amount -6 is below 0: the pack is not shown\n"));
}

// Covers the whole wait: the native answers at once with an empty label, and the store remembers
// the tab. Once the catalogue arrives, the store's update has the movie populate itself again, and
// only that second request for content takes the spinner away.
TEST_F(CashShopNativesTest, WhileTheCatalogueIsAskedForAnEmptyLabelAnswersAndASpinnerWaits) {
    StartStore({storeProduct("gold01", "gold", 100, 1)}, 2);
    const InGameAppStore& store = game_->GetAppStore();
    ASSERT_EQ(store.GetState(), InGameAppStore::kRequestingCatalogue);
    const plume::ASValue content = Content(1.0);
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "label")), "");
    EXPECT_FALSE(testsupport::hasScriptMember(content, "packages"));
    EXPECT_NE(store.GetActivityIndicator(), nullptr);
    EXPECT_TRUE(store.HasPendingRefresh());
    EXPECT_EQ(store.GetPendingTab(), 1);

    // The first of these updates is the third overall and makes the store ready; the refresh is
    // expected by the end of the second, and exactly once.
    game_->GetAppStore().Update(kShopFrameMs);
    game_->GetAppStore().Update(kShopFrameMs);
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"menu_hardCashShop.onPopulate()"})
        << "the catalogue came: the waiting tab is filled";
    const plume::CharacterHandle shop = game_->GetMenuManager()->GetMovie()->find("menu_hardCashShop");
    // The remembered tab is written to the clip, so the movie's onPopulate knows which currency to
    // ask for.
    EXPECT_EQ(shop.getMember(plume::String("currency")).toNumber(), 1);
    Content(1.0);
    EXPECT_EQ(store.GetActivityIndicator(), nullptr) << "a full list hides the spinner";
}

// The store is made ready first and the network dropped afterwards, so the missing packs can only
// come from the network check and not from a catalogue still on its way.
TEST_F(CashShopNativesTest, WithoutANetworkTheShopAnswersItsHeaderAloneAndSaysWhy) {
    StartStore({storeProduct("gold01", "gold", 100, 1)});
    SetNetwork(false);
    const size_t alerts = game_->GetAlertCount();
    const plume::ASValue content = Content(0.0);
    EXPECT_EQ(testsupport::scriptText(scriptMember(content, "label")),
              "<font color=\"#003366\">Cash shop</font>");
    EXPECT_FALSE(testsupport::hasScriptMember(content, "packages"));
    NativeHardCashShopBuyItem(Call({plume::ASValue("gold01"), plume::ASValue(0.0)}));
    // One alert comes from asking for the content and one from trying to buy; each native reports
    // the missing network for itself.
    EXPECT_EQ(game_->GetAlertCount(), alerts + 2);
    EXPECT_EQ(game_->GetAppStore().GetState(), InGameAppStore::kReady) << "nothing bought";
}

// The store refuses a purchase until its catalogue is there.
TEST_F(CashShopNativesTest, APurchaseBeforeTheStoreIsReadyShowsTheStoresMessage) {
    // Two frames leave the store one update short of ready. The refused purchase must not disturb
    // the request under way: the next update still brings the catalogue, and the same purchase
    // then goes through to a transaction.
    StartStore({storeProduct("gold01", "gold", 100, 1)}, 2);
    const size_t alerts = game_->GetAlertCount();
    NativeHardCashShopBuyItem(Call({plume::ASValue("gold01"), plume::ASValue(0.0)}));
    EXPECT_EQ(game_->GetAlertCount(), alerts + 1);
    EXPECT_EQ(game_->GetAppStore().GetState(), InGameAppStore::kRequestingCatalogue);
    game_->GetAppStore().Update(kShopFrameMs);
    NativeHardCashShopBuyItem(Call({plume::ASValue("gold01"), plume::ASValue(0.0)}));
    EXPECT_EQ(game_->GetAppStore().GetState(), InGameAppStore::kTransactionRequested);
    EXPECT_EQ(game_->GetAppStore().GetTransactionProduct(), "gold01");
}

TEST_F(CashShopNativesTest, TheLoadedShopOpensOnItsTabAndSaysSoAtOnce) {
    // The wanted tab is left on the shop before its movie loads; the loaded hook reads it and
    // writes it to the clip as currency.
    game_->shop->requestedCurrency = 2;
    game_->GetMenuManager()->RootLoadSwf("HardCashShopMenu");
    NativeHardCashSwfWasLoaded(Call({}));
    // No event update runs between the hook and this check, so a queued event would not have been
    // seen yet.
    EXPECT_EQ(catcher_.seen, std::vector<std::string>{"HardCurrencyStore/opened"}) << "sent, not queued";
    // The order matters: the menu is pushed before it is populated, and onPopulate is called once.
    EXPECT_EQ(MenuCalls(),
              (std::vector<std::string>{"RootLoadSwf(HardCashShopMenu)", "PushMenu(menu_hardCashShop)",
                                        "menu_hardCashShop.onPopulate()"}));
    const plume::CharacterHandle shop = game_->GetMenuManager()->GetMovie()->find("menu_hardCashShop");
    EXPECT_EQ(shop.getMember(plume::String("currency")).toNumber(), 2);
    EXPECT_TRUE(hud().inputEnabled);
}

// A missing argument and -1 both mean going back, each with its own pop and sound. The 3 is sent
// first, so a pop or sound it caused would show up as a third entry.
TEST_F(CashShopNativesTest, TheFreeCashPromptGoesBackWithoutAnArgumentAndIgnoresAnUnknownChoice) {
    testsupport::AudioEventRecorder sounds;
    NativeBuyCash(Call({}));
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"PushMenu(freeCash_prompt)"})
        << "neither offer taken yet";
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_HARD_CASH_SHOP_FREE_CASH_BUTTON"});
    NativeQuitFreeCash(Call({plume::ASValue(3.0)}));
    NativeQuitFreeCash(Call({}));
    NativeQuitFreeCash(Call({plume::ASValue(-1.0)}));
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"PushMenu(freeCash_prompt)", "PopMenu(freeCash_prompt)",
                                                     "PopMenu(freeCash_prompt)"}))
        << "3 does nothing";
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_HARD_CASH_SHOP_FREE_CASH_BUTTON",
                                                        "EVT_FREE_CASH_BACK", "EVT_FREE_CASH_BACK"}));
}

// A promotion of the soft currency: its tab says so, and its text in the player's language heads
// every tab.
TEST_F(CashShopNativesTest, ARunningPromotionMarksItsCurrencyAndHeadsTheShop) {
    // The promotion has no end and still counts as running. It is for gold, which is tab 0; the
    // tabs on either side of the valid range, such as -1 and 3, answer false.
    StartStore({storeProduct("credit01", "credit", 5, 1)}, 3,
               {{"gold", {{"en", "Gold week!"}, {"fr", "x"}}}});
    std::vector<bool> promoted;
    for (const double tab : {-1.0, 0.0, 1.0, 2.0, 3.0}) {
        NativeGetCurrencyPromos(Call({plume::ASValue(tab)}));
        promoted.push_back(Call.result.toBool());
    }
    EXPECT_EQ(promoted, (std::vector<bool>{false, true, false, false, false}));
    // The credit tab is asked on purpose: its heading is still the gold promotion's text, picked
    // in English because SetUp chose that language.
    EXPECT_EQ(testsupport::scriptText(scriptMember(Content(1.0), "label")), "Gold week!");
}

// The time left of the first promotion on the store's clock, in the words of its span.
TEST_F(CashShopNativesTest, ThePromotionsTimeLeftReadsInDaysHoursOrRedMinutes) {
    constexpr int64_t kNowSeconds = 1700000000;
    constexpr int64_t kHour = 3600;
    struct Case {
        std::optional<int64_t> left; // seconds; none: the promotion has no end
        const char* text;
    };
    // The cases sit on both sides of each limit. From 120 hours the text says "Over 5 days", and
    // one second less is cut down to 4 whole days. Below 72 hours it turns to hours and minutes,
    // so 72 hours less a minute reads 71h 59m. Below one hour it is red, in minutes and seconds,
    // and an end already passed stays at zero instead of going negative.
    const Case cases[] = {
        {120 * kHour, "Over 5 days"},
        {120 * kHour - 1, "4 days left"},
        {72 * kHour, "3 days left"},
        {72 * kHour - 60, "71h 59m left"},
        {kHour, "1h 0m left"},
        {kHour - 1, "<font color=\"red\">59m 59s left</font>"},
        {-10, "<font color=\"red\">0m 0s left</font>"},
        {std::nullopt, ""},
    };
    for (const Case& test : cases) {
        platform::resetStore();
        InGameAppStore& store = game_->GetAppStore();
        // The store's clock counts in microseconds while a promotion's end is given in seconds,
        // hence the factor of 1000000.
        store.SetClock([] { return kNowSeconds * 1000000; });
        std::optional<double> end;
        // A case without a value leaves the end unset, which is different from an end at 0: it
        // gives an empty text, not a red zero.
        if (test.left) end = double(kNowSeconds + *test.left);
        StartStore({storeProduct("gold01", "gold", 100, 1)}, 3, {{"gold", {}, end}});
        EXPECT_EQ(GetPromoTimeText(store), test.text) << test.left.value_or(0);
    }
    platform::resetStore();
    StartStore({storeProduct("gold01", "gold", 100, 1)});
    EXPECT_EQ(GetPromoTimeText(game_->GetAppStore()), "") << "no promotion";
}

TEST_F(CashShopNativesTest, TheShopShowsTheTimeLeftOnlyWhileAPromotionRuns) {
    constexpr int64_t kNowSeconds = 1700000000;
    // The handle is taken once and read after each call for content, because the native writes the
    // time into this clip and does not return it.
    const plume::CharacterHandle time = game_->GetMenuManager()->GetMovie()->find("menu_hardCashShop.time");
    game_->GetAppStore().SetClock([] { return kNowSeconds * 1000000; });
    StartStore({storeProduct("gold01", "gold", 100, 1)});
    Content(0.0);
    EXPECT_STREQ(time.getText().c_str(), "") << "no promotion";

    platform::resetStore();
    // The clock set above still serves after the platform's store is reset. The 9000 seconds left
    // are 2 hours and 30 minutes.
    StartStore({storeProduct("gold01", "gold", 100, 1)}, 3, {{"gold", {}, double(kNowSeconds + 9000)}});
    Content(0.0);
    EXPECT_STREQ(time.getText().c_str(), "2h 30m left");
}

} // namespace
