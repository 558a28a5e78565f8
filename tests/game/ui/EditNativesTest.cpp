// The HUD's edit controls and the sell confirmation reaching the home island's edit controller
// through the natives the movies call.
#include "game/HomeEditFixture.h"

#include "game/modes/EditModeController.h"
#include "game/ui/hud/EditNatives.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumora::core::vector3df;

// A quarter turn in radians, the yaw one press of the rotate button gives. The tests put an item
// or an offer in place, call the control button or confirmation native with script values, and
// read the result from the edit controller, the item and monster lists, the soft account and the
// sounds played. One confirmation native serves both sales and purchases, and its third argument,
// the context, decides which. A sale acts on the item the controller has selected, so BeginEdit
// must come before it.
constexpr float kEditNativesQuarterTurn = 1.5707963f;

class EditNativesTest : public gametest::HomeEditFixture {
protected:
    void SetUp() override {
        HomeEditFixture::SetUp();
        // The corners run from low x and high z to high x and low z; the items placed at 2 and 3
        // lie well inside.
        editor().SetBounds(vector3df(-100, 0, 100), vector3df(100, 0, -100));
        // Half the price comes back on a sale, so the statue priced at 1000 brings 500.
        setFloat(ConstantId::SellPriceFactor, 0.5f);
    }
    EditModeController& editor() { return home_->GetEditController(); }
    PlayerProfile& player() { return *game_->playerProfile; }

    // The arguments are the answer, the item's name and the context, in that order.
    void confirmSale(bool yes, const char* context) {
        NativeShopPurchaseConfirm(
            call({plume::ASValue(yes), plume::ASValue("statue"), plume::ASValue(context)}));
    }
    ItemPtr sellableStatue() {
        addTemplate("statue", IC_DECORATION, 1, 1);
        addShopItem("statue", 1000, 0);
        ItemPtr statue = addItem("statue", vector3df(3, 0, 3));
        player().softAccount.SetBalance(10);
        // Editing starts as a move, not a purchase, so the statue counts as already owned and can
        // be sold.
        editor().BeginEdit(statue, EditModeController::EA_MOVE);
        return statue;
    }

    testsupport::NativeCalls call;
};

// A bought item's buttons: 0 cancels, 1 rotates, 2 confirms; 1.9 is button 1, what is no number 0.
TEST_F(EditNativesTest, AControlButtonsIndexIsItsFirstArgumentTruncated) {
    addTemplate("hut", IC_DECORATION, 1, 1);
    addShopItem("hut", 100, 0);
    const ItemPtr hut = addItem("hut", vector3df(2, 0, 2));
    // 150 covers the hut's price of 100, so a press wrongly taken as a confirmation would show in
    // the balance.
    player().softAccount.SetBalance(150);
    editor().BeginEdit(hut, EditModeController::EA_BUY);

    NativeControlButton(call({plume::ASValue(1.9)}));
    EXPECT_NEAR(editor().GetTargetYaw(), kEditNativesQuarterTurn, 1e-4f);
    EXPECT_EQ(player().softAccount.GetBalance(), 150) << "not confirmed";
    // The text converts to no number and counts as 0, the cancel button, which takes the unpaid
    // hut off the island again.
    NativeControlButton(call({plume::ASValue("not a number")}));
    EXPECT_FALSE(editor().GetSelectedItem());
    EXPECT_FALSE(items().FindInstance(hut->GetName())) << "the purchase was cancelled";
    EXPECT_EQ(soundsAmong({"EVT_EDIT_ROTATE", "EVT_EDIT_CANCEL"}),
              (std::vector<std::string>{"EVT_EDIT_ROTATE", "EVT_EDIT_CANCEL"}));
}

TEST_F(EditNativesTest, ASaleConfirmedSellsTheSelectedItemAndADeclinedOneChangesNothing) {
    const ItemPtr statue = sellableStatue();
    confirmSale(false, "SELL_ITEM");
    EXPECT_TRUE(items().FindInstance(statue->GetName()));
    EXPECT_EQ(player().softAccount.GetBalance(), 10);
    EXPECT_EQ(soundsAmong({"EVT_SHOP_CONFIRM_BACK", "EVT_SHOP_SELECT"}),
              std::vector<std::string>{"EVT_SHOP_CONFIRM_BACK"});

    // No new BeginEdit is needed, because the declined sale left the statue selected.
    confirmSale(true, "SELL_ITEM");
    EXPECT_FALSE(items().FindInstance(statue->GetName()));
    // 10 + 1000 × 0.5 = 510.
    EXPECT_EQ(player().softAccount.GetBalance(), 510);
    EXPECT_EQ(soundsAmong({"EVT_EDIT_COIN", "EVT_SHOP_SELECT"}),
              (std::vector<std::string>{"EVT_EDIT_COIN", "EVT_SHOP_SELECT"}));
}

TEST_F(EditNativesTest, AConfirmationOfAnotherContextSellsNothing) {
    const ItemPtr statue = sellableStatue();
    // The answer is yes and an item is selected, so the context alone keeps the statue from being
    // sold.
    confirmSale(true, "UNKNOWN");
    EXPECT_TRUE(items().FindInstance(statue->GetName()));
    EXPECT_EQ(player().softAccount.GetBalance(), 10);
    EXPECT_TRUE(soundsAmong({"EVT_SHOP_CONFIRM_BACK", "EVT_SHOP_SELECT", "EVT_EDIT_COIN"}).empty());
}

// The shop's confirmation places the offer's first object (an egg on a free nest) as a purchase; an
// offer holding nothing buys nothing, and a declined one only ends the pending purchase.
TEST_F(EditNativesTest, AConfirmedShopPurchasePlacesTheOffersFirstObjectAndAnEmptyOfferNothing) {
    game_->GetManagers().GetMonsterManager()->templates["egg01"] = std::make_shared<MonsterTemplate>("egg");
    // The egg needs a free nest, and this cell provides it.
    grid().GetOrAddCell(4, 4).MakeNestSpot();
    ShopItem offer("egg_offer");
    // The order matters: the egg comes first and is placed, while the statue behind it is not.
    offer.AddContent("egg01");
    offer.AddContent("statue");
    game_->shop->AddItem(offer);
    game_->shop->AddItem(ShopItem("empty_offer"));
    const auto confirm = [this](bool yes, const char* item) {
        NativeShopPurchaseConfirm(call({plume::ASValue(yes), plume::ASValue(item), plume::ASValue("SHOP")}));
    };
    // A reference to the live list, so its size follows each confirmation while before keeps the
    // starting count.
    const auto& monsters = game_->GetManagers().GetMonsterManager()->instances;
    const size_t before = monsters.size();

    // One offer exists but holds nothing and the other is not in the shop; both are confirmed with
    // yes.
    confirm(true, "empty_offer");
    confirm(true, "not_listed");
    // Set by hand so that the declined confirmation has a pending purchase to end.
    game_->shop->SetPurchasePending(true);
    confirm(false, "egg_offer");
    EXPECT_FALSE(game_->shop->IsPurchasePending());
    EXPECT_EQ(monsters.size(), before);
    EXPECT_TRUE(requirementsAmong({59}).empty());

    confirm(true, "egg_offer");
    EXPECT_EQ(monsters.size(), before + 1);
    ASSERT_EQ(requirementsAmong({59}).size(), 1u);
    // The event carries the offer's name, not that of the egg placed.
    EXPECT_EQ(recorder_->events.back().text1, "egg_offer");
    // These are the sounds of the whole test: one for the declined offer and one for the egg. The
    // empty and unlisted offers made neither.
    EXPECT_EQ(soundsAmong({"EVT_SHOP_CONFIRM_BACK", "EVT_SHOP_SELECT"}),
              (std::vector<std::string>{"EVT_SHOP_CONFIRM_BACK", "EVT_SHOP_SELECT"}));
}

} // namespace
