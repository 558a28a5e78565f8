// The buy-money buttons of the shop and of the hard-currency shop, shown only while the ad service
// offers free cash.
#include "game/SocialFixture.h"

#include "game/ui/shop/ShopMenus.h"
#include "platform/apple/AdsRedirect.h"
#include "plume/fx/FlashFX.h"

#include <gtest/gtest.h>

namespace {

constexpr char kShopButton[] = "shop_all.btn_buyMoney";
constexpr char kCashShopButton[] = "menu_hardCashShop.btn_buyMoney";

class ShopBuyMoneyButtonsTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // Both clips share one root movie and declare no functions, so the tests read nothing but
        // their visible and enabled state.
        UseMenuMovie({gametest::contractClip(kShopButton, {}), gametest::contractClip(kCashShopButton, {})});
    }
    void TearDown() override {
        AdsRedirect::GetInstance()->CheckFreeCash(); // no offer for the tests after this one
        SocialFixture::TearDown();
    }
    plume::CharacterHandle Find(const char* path) { return game_->menuManager->GetMovie()->find(path); }
};

TEST_F(ShopBuyMoneyButtonsTest, TheButtonsShowOnlyWhileTheAdServiceOffersFreeCash) {
    AdsRedirect* redirect = AdsRedirect::GetInstance();
    ASSERT_NE(redirect, nullptr);
    struct Case {
        const char* answer;
        bool shown;
    } const cases[] = {{"2", true}, {"0", false}, {"", false}, {"1", true}};
    // The answers that show the buttons stand around those that hide them: after "2" comes "0" and
    // the empty answer, then "1" has to bring both buttons back from hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Asking again withdraws the offer of the previous answer, so no case inherits it.
        redirect->CheckFreeCash();
        redirect->FreeCashAnswered(c.answer);
        RefreshShopBuyMoneyButton();
        RefreshHardCashShopBuyMoneyButton();
        EXPECT_EQ(Find(kShopButton).isVisible(), c.shown);
        EXPECT_EQ(Find(kCashShopButton).isVisible(), c.shown);
    }
    // The last case, "1", left both buttons visible. Asking again drops the offer, but just the
    // shop's button is refreshed here, so the other one still shows its earlier state.
    redirect->CheckFreeCash();
    RefreshShopBuyMoneyButton();
    EXPECT_FALSE(Find(kShopButton).isVisible()) << "while the service is asked";
    EXPECT_TRUE(Find(kCashShopButton).isVisible()) << "each shop refreshes its own button";
}

TEST_F(ShopBuyMoneyButtonsTest, TheTutorialSwitchesTheShopsButton) {
    // The switch reaches the button under shop_all alone; the one under menu_hardCashShop stays
    // enabled.
    SetShopBuyMoneyEnabled(false);
    EXPECT_FALSE(Find(kShopButton).isEnabled());
    EXPECT_TRUE(Find(kCashShopButton).isEnabled());
    SetShopBuyMoneyEnabled(true);
    EXPECT_TRUE(Find(kShopButton).isEnabled());
}

} // namespace
