/*
 * Calls the functions behind the shop's dialogs and checks what reaches the movies, the game's
 * state, the sounds, the alerts and the tracking. SetUp first replaces the HUD, then installs a
 * menu movie of bare clips whose declared functions are logged, so Calls() gives the order of
 * pushes, pops and content. Find reads a clip's frame, visibility or enabled state where no
 * function is called. The shop movies themselves do not load here, so the tests of opening a shop
 * see the state left after a failed load.
 */
#include "game/SocialFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/UsageTimers.h"
#include "game/ui/shop/ShopMenus.h"
#include "platform/ui/AlertView.h"
#include "plume/fx/FlashFX.h"
#include "support/AudioEventRecorder.h"
#include "support/ContractMovie.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

namespace {

using gametest::contractClip;
using gametest::SocialFixture;

// The shop's dialogs on a contract root movie whose stack answers nothing, and the game's HUD on a
// contract movie.
class ShopMenusTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        {
            // The fixture's host serves the player; one of ours serves the HUD's movie while it loads.
            testsupport::PlumeRecordingHost hudFiles;
            // The file is served under the path the constants table gives, since the Hud is built
            // without being told a name.
            hudFiles.addFile(ConstantsTable::GetInstance().Get(ConstantId::HudMovie).GetString(),
                             testsupport::contractMovie(gametest::gameHudClips()));
            // The game holds its HUD by a raw pointer, so the old one is deleted before it is
            // replaced, and nothing may use the HUD between these two lines.
            delete game_->hud;
            game_->hud = new Hud();
        }
        // A HUD movie that did not load ends SetUp with a fatal failure, and the test body is then
        // not run.
        ASSERT_NE(hud().GetMovie(), nullptr);
        // Closing the hard-currency shop also pops a loading animation that is shown, so one left
        // from an earlier test would add a call to the log.
        ResetLoadingScreenState();
        // The first list of a clip names the functions it logs, the second its frame labels in
        // order: soft is frame 0, one is frame 1, hard is frame 2. The root clip, with the empty
        // path, carries PushMenu and PopMenu.
        UseMenuMovie({contractClip("", {"PushMenu", "PopMenu"}),
                      contractClip("menu_shopConfirm", {"onContent"}),
                      contractClip("menu_purchase.confirm1.currency", {}, {"soft", "one", "hard"}),
                      contractClip("menu_purchase.confirm2.currency", {}, {"soft", "one", "hard"}),
                      contractClip("freeCash_prompt.btn_followFB", {"setDisabled"}),
                      contractClip("shop_all.btn_quit", {}), contractClip("menu_hardCashShop", {}),
                      contractClip("menus_Prompt.chest_prompt", {"onContent"})});
        UseTexts({{156, "Buy"}, {184, "Confirm"}});
    }
    plume::CharacterHandle Find(const char* path) { return game_->menuManager->GetMovie()->find(path); }
};

TEST_F(ShopMenusTest, TheConfirmationGroupsThePriceAndIsPushedAfterItsContent) {
    const MovieRecord content = BuildShopConfirm("A nest", 12500, 1, "ITEM_NEST", "shop");
    EXPECT_EQ(std::string(content.Get("price").toString()), "12,500");
    EXPECT_EQ(content.Get("currency").toNumber(), 1);
    EXPECT_EQ(std::string(content.Get("button").toString()), "Buy");
    EXPECT_EQ(std::string(content.Get("title").toString()), "Confirm");
    ShowShopConfirm("A nest", 12500, 1, "ITEM_NEST", "shop");
    HideShopConfirm();
    // The log shows an object as [object Object], so it proves the order and the target of the
    // calls; the members are checked on the record built above. Content sent after the push would
    // swap the first two entries.
    const std::vector<std::string> expected = {"menu_shopConfirm.onContent([object Object])",
                                               "PushMenu(menu_shopConfirm)", "PopMenu(menu_shopConfirm)"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(ShopMenusTest, TheLandPurchaseShowsBothPricesOnTheirCurrencyFramesWithItsSounds) {
    // The recorder has to exist before the dialog is shown, or the first sound would be missed.
    testsupport::AudioEventRecorder sounds;
    ShowLandExpansionPurchase(1500, 20);
    EXPECT_EQ(Find("menu_purchase.confirm1.currency").getCurrentFrame(), 0);
    EXPECT_EQ(Find("menu_purchase.confirm2.currency").getCurrentFrame(), 2);
    HideLandExpansionPurchase();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PushMenu(menu_purchase)", "PopMenu(menu_purchase)"}));
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_EXPAND_LAND_SHOW", "EVT_EXPAND_LAND_HIDE"}));
}

TEST_F(ShopMenusTest, AShopMovieThatCannotLoadKeepsTheRequestButChangesNoTimer) {
    EXPECT_FALSE(OpenShopMenu("CATEGORY_HABITATS", 2));
    EXPECT_EQ(GetRequestedShopCategory(), "CATEGORY_HABITATS");
    EXPECT_EQ(GetRequestedShopTab(), 2);
    // Timer 2 is the one the hard-currency shop starts even when its movie fails to load;
    // OpenShopMenu must leave it alone in that case.
    EXPECT_FALSE(game_->GetUsageTimers().IsRunning(2));
    EXPECT_TRUE(hud().inputEnabled);
    EXPECT_FALSE(IsShopAllOnStack()) << "the stack answers no number";
}

TEST_F(ShopMenusTest, TheFollowButtonAndTheShopsControlsAreSwitched) {
    // The movie's function has the opposite sense, so false arrives as setDisabled(true). The
    // contract movie has no clip for Twitter, and that call leaves nothing in the log.
    SetFollowFacebookEnabled(false);
    SetFollowTwitterEnabled(false);
    EXPECT_EQ(Calls(), std::vector<std::string>{"freeCash_prompt.btn_followFB.setDisabled(true)"});
    // The quit button is switched through its clip's enabled state, not through a function of the
    // movie.
    SetShopQuitEnabled(false);
    EXPECT_FALSE(Find("shop_all.btn_quit").isEnabled());
    SetShopQuitEnabled(true);
    EXPECT_TRUE(Find("shop_all.btn_quit").isEnabled());
}

TEST_F(ShopMenusTest, AFreeCashAlertShowsItsLocalizedTextUnderNoTitle) {
    // The alert takes a packed text id, the group in the high 16 bits and the text in the low
    // ones: 1 << 16 | 301 is 65837.
    constexpr int32_t kMenus = 1, kOfferText = 301, kOkText = 158;
    UseTexts({{kOfferText, "Watch a clip for free coins"}, {kOkText, "OK"}});
    // The shown alerts are kept outside the fixture, so they are cleared before the count and
    // again at the end for the next test.
    platform::resetAlerts();
    ShowFreeCashAlert(uint32_t(kMenus << 16 | kOfferText));
    const auto& shown = platform::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "");
    EXPECT_EQ(shown[0]->message(), "Watch a clip for free coins");
    EXPECT_EQ(shown[0]->buttons(), std::vector<std::string>{"OK"});
    platform::resetAlerts();
}

TEST_F(ShopMenusTest, ThePlusButtonsBlinkFromTheirLabelAndStopOnTheFirstFrame) {
    BlinkSoftCurrencyPlusButton();
    BlinkHardCurrencyPlusButton();
    // Both buttons blink first and just one is stopped, so the gold button shows the blinking
    // state and the crystal button the state after stopping.
    StopHardCurrencyPlusButton();
    const Hud::ClipState gold = hud().GetClip("btn_gold.plus_btn");
    EXPECT_EQ(gold.label, "blinking");
    EXPECT_EQ(gold.frame, 1) << "the label after idle";
    EXPECT_TRUE(gold.playing);
    const Hud::ClipState crystals = hud().GetClip("btn_crystals.plus_btn");
    EXPECT_EQ(crystals.frame, 0);
    EXPECT_EQ(crystals.label, "idle");
    EXPECT_TRUE(crystals.playing) << "played, not stopped, from the first frame";
}

TEST_F(ShopMenusTest, ClearingTheLevelFlagsUnlocksOnlyItemsUpToThePlayersLevel) {
    // The limit is taken from the profile, so the test holds whatever level the fixture starts at.
    // An item at exactly the player's level is unlocked; one level above stays locked.
    const int32_t level = int32_t(game_->playerProfile->GetLevel());
    ShopItem low("ITEM_LOW"), high("ITEM_HIGH");
    low.SetLevel(level);
    high.SetLevel(level + 1);
    game_->shop->AddItem(low);
    game_->shop->AddItem(high);
    ShopSetAllItemFlags();
    ClearShopLevelFlags();
    EXPECT_FALSE(game_->shop->GetItem("ITEM_LOW").IsLocked());
    EXPECT_TRUE(game_->shop->GetItem("ITEM_HIGH").IsLocked());
    SetShopItemHighlight("ITEM_LOW", true);
    RemoveAllShopHighlights();
    EXPECT_FALSE(game_->shop->GetItem("ITEM_LOW").IsHighlighted()) << "cleared without the shop movie";
}

TEST_F(ShopMenusTest, TheHardCashShopKeepsTheOriginOfAShopAlreadyShownAndClosesToNone) {
    // The clips start visible, so the hard-currency shop is hidden first. That makes this a real
    // opening, and the origin changes from 1 to 2 while shop_all is still shown.
    Find("menu_hardCashShop").setVisible(false);
    game_->shop->hardCashShopOrigin = 1;
    OpenHardCashShop(true, 2, "short of gold");
    EXPECT_EQ(game_->shop->hardCashShopOrigin, 2) << "no shop was shown";
    EXPECT_EQ(tracked, std::vector<std::string>{"35393 35416"}) << "the tracked entry on tab 2";
    EXPECT_EQ(game_->shop->requestedCurrency, 2);
    EXPECT_EQ(game_->shop->hardCashShopDescription, "short of gold");
    EXPECT_TRUE(game_->GetUsageTimers().IsRunning(2)) << "the timer runs though the movie failed to load";
    // Gives the first close a loading animation to remove. The second close finds none, which is
    // why the log has a single pop of menu_loadingAnim.
    ShowLoadingAnim();
    CloseHardCashShop();
    EXPECT_EQ(game_->shop->hardCashShopOrigin, 0);
    EXPECT_TRUE(game_->GetUsageTimers().IsRunning(2)) << "the shop is still shown";
    // With shop_all hidden as well no shop remains on screen, and this time closing stops timer 2.
    Find("shop_all").setVisible(false);
    CloseHardCashShop();
    EXPECT_FALSE(game_->GetUsageTimers().IsRunning(2));
    const std::vector<std::string> expected = {"PushMenu(menu_loadingAnim)", "PopMenu(menu_hardCashShop)",
                                               "PopMenu(menu_loadingAnim)", "PopMenu(menu_hardCashShop)"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(ShopMenusTest, AHardCashShopAlreadyVisibleKeepsItsOrigin) {
    Find("menu_hardCashShop").setVisible(true);
    game_->shop->hardCashShopOrigin = 1;
    // Tab 0 is tracked as 35415, and tab 7, which has no entry of its own, as -1. The middle call
    // passes false and tracks nothing, so three openings leave two entries.
    OpenHardCashShop(true, 0, "");
    OpenHardCashShop(false, 1, "");
    OpenHardCashShop(true, 7, "");
    EXPECT_EQ(game_->shop->hardCashShopOrigin, 1);
    EXPECT_EQ(tracked, (std::vector<std::string>{"35393 35415", "35393 -1"}));
}

TEST_F(ShopMenusTest, AChestPromptWithoutWaitingOffersBothDrawsAtTheirGroupedPrices) {
    setInt(ConstantId::SilverDrawPrice, 1500);
    setInt(ConstantId::GoldDrawPrice, 15);
    // The options come in a fixed order: the free chest, the silver draw, the gold draw. Prices
    // are texts, grouped from the thousands on, so 1500 reads "1,500" and 15 stays "15".
    const std::vector<MovieRecord> options = BuildChestPrompt(0);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_FALSE(options[0].Get("wait").toBool());
    EXPECT_EQ(options[0].Get("waitTime").toNumber(), 0);
    EXPECT_EQ(std::string(options[1].Get("price").toString()), "1,500");
    EXPECT_EQ(std::string(options[2].Get("price").toString()), "15");
    EXPECT_TRUE(BuildChestPrompt(30).front().Get("wait").toBool());
    // The free chest's wait reads as a countdown does: hours, minutes and seconds.
    const struct {
        // 86377 seconds are 23 hours (82800), 59 minutes (3540) and 37 seconds. The other two
        // cases check that empty fields are padded with zeros.
        int32_t seconds;
        const char* text;
    } waits[] = {{86377, "23:59:37"}, {3600, "01:00:00"}, {59, "00:00:59"}};
    for (const auto& wait : waits) {
        // The record is copied out, since the vector it comes from is gone at the end of this
        // statement.
        const MovieRecord free = BuildChestPrompt(wait.seconds).front();
        EXPECT_EQ(free.Get("waitTime").toNumber(), wait.seconds);
        EXPECT_EQ(std::string(free.Get("waitText").toString()), wait.text);
    }
    FillChestPrompt(30);
    // The three options arrive as three arguments of a single call, not as one array.
    EXPECT_EQ(Calls(),
              std::vector<std::string>{
                  "menus_Prompt.chest_prompt.onContent([object Object],[object Object],[object Object])"});
}

} // namespace
