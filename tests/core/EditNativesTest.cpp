// The HUD's edit controls and the sell confirmation reaching the home island's edit controller
// through the natives the movies call.
#include "HomeEditFixture.h"

#include "game/modes/EditModeController.h"
#include "game/ui/natives/EditNatives.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumora::core::vector3df;

// Pi divided by two, in radians: the yaw the item should aim for after one press of the rotate
// button.
constexpr float kQuarterTurn = 1.5707963f;

class EditNativesTest : public gametest::HomeEditFixture {
protected:
    void SetUp() override {
        HomeEditFixture::SetUp();
        // The tests place their items at (2, 0, 2) and (3, 0, 3), inside these corners. From the
        // first corner to the second x rises while z falls.
        editor().SetBounds(vector3df(-100, 0, 100), vector3df(100, 0, -100));
        // Half the price comes back on a sale: the statue costs 1000, so 500 joins the balance of
        // 10 and makes 510.
        setFloat(ConstantId::SellPriceFactor, 0.5f);
    }
    EditModeController& editor() { return home_->GetEditController(); }
    PlayerProfile& player() { return *game_->playerProfile; }

    // Passes the reply, the item's name and the context, in that order. The tests vary the reply
    // and the context and leave the name alone.
    void confirmSale(bool yes, const char* context) {
        NativeShopPurchaseConfirm(
            call({plume::ASValue(yes), plume::ASValue("statue"), plume::ASValue(context)}));
    }
    // The template and the shop entry come before the item that is built on them. The edit begins
    // last, because a sale acts on the item the editor has selected.
    ItemPtr sellableStatue() {
        addTemplate("statue", IC_DECORATION, 1, 1);
        addShopItem("statue", 1000, 0);
        ItemPtr statue = addItem("statue", vector3df(3, 0, 3));
        player().softAccount.SetBalance(10);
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
    // 150 covers the price of 100, so a confirmation would go through and show in the balance.
    // Were 1.9 rounded to 2, the check for 150 below would fail.
    player().softAccount.SetBalance(150);
    editor().BeginEdit(hut, EditModeController::EA_BUY);

    NativeControlButton(call({plume::ASValue(1.9)}));
    EXPECT_NEAR(editor().GetTargetYaw(), kQuarterTurn, 1e-4f);
    EXPECT_EQ(player().softAccount.GetBalance(), 150) << "not confirmed";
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

    // The same statue is answered twice without a new BeginEdit, so declining must also leave it
    // selected.
    confirmSale(true, "SELL_ITEM");
    EXPECT_FALSE(items().FindInstance(statue->GetName()));
    EXPECT_EQ(player().softAccount.GetBalance(), 510);
    EXPECT_EQ(soundsAmong({"EVT_EDIT_COIN", "EVT_SHOP_SELECT"}),
              (std::vector<std::string>{"EVT_EDIT_COIN", "EVT_SHOP_SELECT"}));
}

TEST_F(EditNativesTest, AConfirmationOfAnotherContextSellsNothing) {
    const ItemPtr statue = sellableStatue();
    confirmSale(true, "UNKNOWN");
    EXPECT_TRUE(items().FindInstance(statue->GetName()));
    EXPECT_EQ(player().softAccount.GetBalance(), 10);
    // The back sound is missing too: an unknown context is ignored altogether, not treated as a
    // declined sale.
    EXPECT_TRUE(soundsAmong({"EVT_SHOP_CONFIRM_BACK", "EVT_SHOP_SELECT", "EVT_EDIT_COIN"}).empty());
}

} // namespace
