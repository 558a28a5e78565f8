// What the purchase client shows of the game through its hooks: the cash shop filled again, the store's
// message, and a bought pack credited.
#include "support/game/EconomyFixture.h"

#include "game/ui/shop/StoreHooks.h"
#include "platform/store/PurchaseLibrary.h"
#include "platform/ui/AlertView.h"
#include "support/ContractMovie.h"
#include "support/MovieObjectFixture.h"
#include "support/StoreCatalogueWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kFrameMs = 16;

// Runs the real store object against a scripted platform store. Catalogue, purchases and alerts
// come from the platform's scripts, and the effects are read from the player's accounts and the
// contract menus.
class StoreHooksTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        platform::resetStore();
        platform::resetAlerts();
        testsupport::ContractClip root = testsupport::contractClip("");
        root.methods = {"PushMenu", "PopMenu"};
        testsupport::ContractClip shop = testsupport::contractClip("menu_hardCashShop");
        shop.methods = {"onPopulate"};
        game_->menuManager = contractHud_.MakeMenus({root, shop});
        // The 1.25 is the factor a bought pack is scaled by at level 1: 100 gold is credited as
        // 125.
        makeProfile().AddLevelRecord({1, 0, 0, 1.25f, 0.0f, 0.0f});
        // The hooks and the scripted catalogue are in place before Init, so the start-up below
        // already works with both.
        store_.SetHooks(MakeStoreHooks(store_));
        platform::scriptStoreCatalogue({true,
                                        testsupport::storeCatalogueText({
                                            testsupport::storeProduct("pack.gold01", "gold", 100, 1.99),
                                            testsupport::storeProduct("pack.credit01", "credit", 10, 0.99),
                                        }),
                                        0});
        store_.Init();
        // The store becomes ready over several updates, not inside Init. A purchase needs that
        // state, hence the fatal check after the loop.
        for (int frame = 0; frame < 3; ++frame)
            store_.Update(kFrameMs);
        ASSERT_EQ(store_.GetState(), InGameAppStore::kReady);
    }
    void TearDown() override {
        platform::resetAlerts();
        platform::resetStore();
        EconomyFixture::TearDown();
    }
    // The request comes first, then its scripted outcome, and the update delivers that outcome to
    // the hooks. A refused request ends this helper but not the calling test.
    void buy(const std::string& id, platform::PurchaseOutcome outcome) {
        ASSERT_TRUE(store_.RequestTransaction(id, 1));
        platform::scriptStorePurchase(outcome);
        store_.Update(kFrameMs);
    }
    std::vector<std::string> MenuCalls() const {
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }

    InGameAppStore store_;
};

TEST_F(StoreHooksTest, ABoughtPackIsCreditedScaledByTheLevelAndAFailedOneIsNot) {
    PlayerProfile& profile = *game_->playerProfile;
    const int32_t soft = profile.softAccount.GetBalance();
    const int32_t hard = profile.hardAccount.GetBalance();
    buy("pack.gold01", platform::PurchaseOutcome::Succeeded);
    EXPECT_EQ(profile.softAccount.GetBalance(), soft + 125);
    // One more update lets the store finish the earlier purchase before the next request is made.
    store_.Update(kFrameMs);
    buy("pack.credit01", platform::PurchaseOutcome::Failed);
    store_.Update(kFrameMs);
    buy("pack.credit01", platform::PurchaseOutcome::Cancelled);
    EXPECT_EQ(profile.hardAccount.GetBalance(), hard);
    EXPECT_EQ(profile.softAccount.GetBalance(), soft + 125);
}

TEST_F(StoreHooksTest, TheShopIsFilledAgainOnItsTabOnceAndTheStoresMessageIsAnAlert) {
    store_.ShowActivityIndicator(2);
    // The first update fills the shop and uses up the request; the second must not fill it again.
    // The tab does not travel as an argument of onPopulate but as the clip's currency member, here
    // 2.
    store_.Update(kFrameMs);
    store_.Update(kFrameMs);
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"menu_hardCashShop.onPopulate()"}));
    EXPECT_EQ(game_->GetMenuManager()->GetMovie()->find("menu_hardCashShop").getMember("currency").toNumber(),
              2);
    store_.ShowStoreMessage(0);
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    // Message 3 adds no alert, so the count stays at the one that message 0 raised.
    store_.ShowStoreMessage(3);
    EXPECT_EQ(platform::shownAlerts().size(), 1u) << "only the first message has a text";
}

} // namespace
