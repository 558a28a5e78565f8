// The home island's item editing: confirming, paying, rotating, selling, the placement rules and the
// search for a first free spot.
#include "game/HomeEditFixture.h"

#include "game/economy/Shop.h"
#include "game/modes/EditModeController.h"
#include "support/TrackingRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumora::core::vector3df;

// Half of pi in radians. Four of these make the whole turn by which the yaws below are wrapped.
constexpr float kQuarterTurn = 1.5707963f;

// Tests an editor of its own over the home island's grid and land tiles. The meaning of a control
// button depends on the edit: for a bought item 1 rotates and 2 confirms, for a moved one 1 puts
// it into the bag and 3 confirms, and for one from the bag 2 confirms.
class EditModeControllerTest : public gametest::HomeEditFixture {
protected:
    void SetUp() override {
        HomeEditFixture::SetUp();
        editor_ = std::make_unique<EditModeController>(collider_.get(), &grid(), &home_->GetLandTiles());
        // The corners are given as least x with greatest z, then greatest x with least z. The
        // square of 200 units leaves every drag of these tests well inside.
        editor_->SetBounds(vector3df(-100, 0, 100), vector3df(100, 0, -100));
        // A sale returns half the price: 1000 becomes 500 and 30 becomes 15.
        setFloat(ConstantId::SellPriceFactor, 0.5f);
    }
    void TearDown() override {
        // The editor was given raw pointers to the collider, the grid and the land tiles, so it
        // goes before the base fixture takes them down.
        editor_.reset();
        HomeEditFixture::TearDown();
    }
    // A drag of the selected item to the ground point, released there.
    void dragTo(float x, float z) {
        // The drag is a move and a release without a touch-down, since the item is already
        // selected. Both must be consumed, or the drag did not reach the editor.
        testsupport::InputInjector input(*editor_);
        EXPECT_EQ(input.Moved(pixel(x), pixel(z)), 1);
        EXPECT_EQ(input.Ended(pixel(x), pixel(z)), 1);
    }
    // A bought 1 x 1 hut of the prices at (2, 0, 2), being placed.
    ItemPtr buyHut(int32_t soft, int32_t hard) {
        // The template and the shop entry come first, as the item is made from the one and priced
        // by the other. No balance is set here, so each test decides whether the player can pay.
        addTemplate("hut", IC_DECORATION, 1, 1);
        addShopItem("hut", soft, hard);
        ItemPtr hut = addItem("hut", vector3df(2, 0, 2));
        editor_->BeginEdit(hut, EditModeController::EA_BUY);
        return hut;
    }
    PlayerProfile& player() { return *game_->playerProfile; }
    void setBalances(int32_t soft, int32_t hard) {
        player().softAccount.SetBalance(soft);
        player().hardAccount.SetBalance(hard);
    }

    std::unique_ptr<EditModeController> editor_;
};

// From 150 and 10 the prices 100 and 5 leave 50 and 5. The charge, the sounds, the events and the
// grid are all checked after one press.
TEST_F(EditModeControllerTest, ConfirmingABoughtItemChargesBothPricesSendsTheEventsAndReturnsToCare) {
    const ItemPtr hut = buyHut(100, 5);
    setBalances(150, 10);
    dragTo(4, 3);
    // Taken after the drag and the balances are set, so the difference counts the saves of the
    // confirmation alone.
    const int32_t savesBefore = pendingSaves();

    editor_->OnControlButton(2);

    EXPECT_EQ(player().softAccount.GetBalance(), 50);
    EXPECT_EQ(player().hardAccount.GetBalance(), 5);
    EXPECT_EQ(pendingSaves() - savesBefore, 3) << "one save per spend and one for the placement";
    EXPECT_EQ(requirementsAmong({22, 23, 24}), (std::vector<int32_t>{24, 23, 22}));
    EXPECT_EQ(soundsAmong({"EVT_EDIT_SUCCESS", "EVT_SPEND_CONFIRM"}),
              (std::vector<std::string>{"EVT_EDIT_SUCCESS", "EVT_SPEND_CONFIRM"}));
    EXPECT_EQ(home_->switches, std::vector<bool>{false}) << "back to the care mode";
    EXPECT_FALSE(editor_->GetSelectedItem());
    EXPECT_EQ(hut->GetSceneNode()->getAbsolutePosition(), vector3df(4, 0, 3));
    // The cell is marked as covered once the placement is confirmed; after a refusal, as in the
    // next test, it stays unmarked.
    EXPECT_TRUE(grid().GetCell({4, 3}).HasStateFlag(GSF_COVERED_BY_ITEM));
}

// The hard balance of 10 would cover its price of 5, while the soft one is 99 against 100. Both
// must be checked before either is charged, or the hard currency would be lost for nothing.
TEST_F(EditModeControllerTest, OneCoinShortRefusesWithoutChargingEitherPrice) {
    const ItemPtr hut = buyHut(100, 5);
    setBalances(99, 10);
    dragTo(4, 3);

    editor_->OnControlButton(2);

    EXPECT_EQ(player().softAccount.GetBalance(), 99);
    EXPECT_EQ(player().hardAccount.GetBalance(), 10);
    EXPECT_EQ(soundsAmong({"EVT_EDIT_FAIL", "EVT_EDIT_SUCCESS"}), std::vector<std::string>{"EVT_EDIT_FAIL"});
    EXPECT_TRUE(requirementsAmong({22, 23, 24}).empty());
    EXPECT_EQ(editor_->GetSelectedItem(), hut) << "the edit goes on";
    EXPECT_FALSE(grid().GetCell({4, 3}).HasStateFlag(GSF_COVERED_BY_ITEM));
}

// With a soft price of 0 and a soft balance of 0, the hard price alone decides, and 5 pays for 5
// exactly. The same three events are still sent.
TEST_F(EditModeControllerTest, AFreeSoftPriceIsNotSpentAndDoesNotStopThePurchase) {
    buyHut(0, 5);
    setBalances(0, 5);
    dragTo(4, 3);

    editor_->OnControlButton(2);

    EXPECT_EQ(player().hardAccount.GetBalance(), 0);
    EXPECT_EQ(requirementsAmong({22, 23, 24}), (std::vector<int32_t>{24, 23, 22}));
}

// The w of a turn's quaternion is the cosine of half its angle: about 0.707 after a quarter, 0
// after a half, 0.707 in size after three quarters and 1 after a whole turn. Sizes are compared
// because a quaternion and its negative are the same rotation.
TEST_F(EditModeControllerTest, FourRotationsTurnThePositiveWayAndRestoreTheYaw) {
    const ItemPtr hut = buyHut(1, 0);
    // |w| of the node's turn after each press: a quarter, a half, three quarters, a whole turn.
    const float halfAngleCosines[] = {std::cos(kQuarterTurn / 2), 0.0f, std::cos(kQuarterTurn / 2), 1.0f};
    float previousShown = editor_->GetShownYaw();
    for (float expected : halfAngleCosines) {
        editor_->OnControlButton(1);
        // A short first step catches the item just after it starts to turn, when the sign of the
        // change still shows the direction.
        editor_->Update(0.02f);
        // Wrapping the difference into half a turn either way keeps a jump of the yaw at the full
        // circle from looking like a turn backwards.
        const float turned = std::remainder(editor_->GetShownYaw() - previousShown, 4 * kQuarterTurn);
        EXPECT_GT(turned, 0.0f) << "the item turns the positive way";
        // Thirty steps of 0.05 s give the turn 1.5 s to finish before its end is checked.
        for (int32_t frame = 0; frame < 30; ++frame)
            editor_->Update(0.05f);
        EXPECT_EQ(editor_->GetShownYaw(), editor_->GetTargetYaw());
        // The node stops turning within 0.01 radians of the target.
        EXPECT_NEAR(std::fabs(hut->GetSceneNode()->getRotation().W), expected, 0.006f);
        previousShown = editor_->GetShownYaw();
    }
    // The target may be 0 or a whole number of turns; the remainder brings either to about 0.
    EXPECT_NEAR(std::remainder(editor_->GetTargetYaw(), 4 * kQuarterTurn), 0.0f, 1e-4f);
    EXPECT_EQ(soundsAmong({"EVT_EDIT_ROTATE"}).size(), 4u);
}

// Half of 1000 added to 10 gives 510. The item has no hard price, so the hard balance keeps its 7.
TEST_F(EditModeControllerTest, SellingAThousandSoftItemAtHalfAddsFiveHundredAndRemovesIt) {
    addTemplate("statue", IC_DECORATION, 1, 1);
    addShopItem("statue", 1000, 0);
    const ItemPtr statue = addItem("statue", vector3df(3, 0, 3));
    setBalances(10, 7);
    editor_->BeginEdit(statue, EditModeController::EA_MOVE);

    editor_->SellSelectedItem();

    EXPECT_EQ(player().softAccount.GetBalance(), 510);
    EXPECT_EQ(player().hardAccount.GetBalance(), 7);
    EXPECT_FALSE(items().FindInstance(statue->GetName()));
    EXPECT_EQ(requirementsAmong({26}), std::vector<int32_t>{26});
    // The sale's event must be the last one recorded, with the item's code in its first number.
    EXPECT_EQ(recorder_->events.back().number1, 24883) << "a decoration's code";
    EXPECT_EQ(soundsAmong({"EVT_EDIT_COIN"}).size(), 1u);
}

// Two rules share one drag: the buttons come back once 0.3 s pass without a move, and a green or
// red sound is made when the item enters another cell, not at every move.
TEST_F(EditModeControllerTest, TheButtonsReturnAfterTheDelayAndEachNewCellSoundsOnce) {
    buyHut(1, 0);
    testsupport::InputInjector input(*editor_);
    input.Moved(pixel(4), pixel(4));
    input.Moved(pixel(4.2f), pixel(4));
    // An update of no time lets the editor judge the new cell without using up the delay of the
    // buttons.
    editor_->Update(0.0f);
    input.Moved(pixel(4.3f), pixel(4.1f)); // the same cell
    // The last move began the wait anew: after 0.2 s the buttons are still hidden, and the next
    // 0.2 s make it 0.4, past the delay.
    editor_->Update(0.2f);
    EXPECT_FALSE(hud().IsClipVisible("control_buttons")) << "0.3 s after the last move";
    EXPECT_EQ(soundsAmong({"EVT_EDIT_GREEN", "EVT_EDIT_RED"}), std::vector<std::string>{"EVT_EDIT_GREEN"});
    editor_->Update(0.2f);
    EXPECT_TRUE(hud().IsClipVisible("control_buttons"));
    // A nest spot cannot take the item, so entering this cell must give the red sound.
    grid().GetOrAddCell(6, 4).MakeNestSpot();
    input.Moved(pixel(6), pixel(4));
    editor_->Update(0.0f);
    // The sound log still holds the first green one, so the list must be one green and then one
    // red.
    EXPECT_EQ(soundsAmong({"EVT_EDIT_GREEN", "EVT_EDIT_RED"}),
              (std::vector<std::string>{"EVT_EDIT_GREEN", "EVT_EDIT_RED"}));
}

// Where a footprint's origin lands along x for a drag to x, with z at a cell centre.
struct OriginCase {
    // In cells along x; the footprint is one cell deep in every case.
    int32_t width;
    float dragX;
    float originX;
};

// Keeps the whole set-up of the editor tests and adds a footprint width and a drag position.
class FootprintOriginTest : public EditModeControllerTest,
                            public ::testing::WithParamInterface<OriginCase> {};

TEST_P(FootprintOriginTest, ConfirmSnapsTheFootprintToItsOrigin) {
    const OriginCase& c = GetParam();
    addTemplate("box", IC_DECORATION, c.width, 1);
    addShopItem("box", 1, 0);
    // The balance is exactly the price of 1, so the purchase goes through and the snapped position
    // becomes final.
    setBalances(1, 0);
    editor_->BeginEdit(addItem("box", vector3df(5, 0, 5)), EditModeController::EA_BUY);
    const ItemPtr box = editor_->GetSelectedItem();
    dragTo(c.dragX, 5);
    editor_->OnControlButton(2);
    EXPECT_FLOAT_EQ(box->GetSceneNode()->getAbsolutePosition().X, c.originX);
}

// An odd width centres on a cell, so 2.4 goes to 2. An even width centres on the border between
// two cells, so both 2.4 and 2.6 go to 2.5, which covers cells 2 and 3.
INSTANTIATE_TEST_SUITE_P(Sizes, FootprintOriginTest,
                         ::testing::Values(OriginCase{1, 2.4f, 2.0f}, OriginCase{2, 2.4f, 2.5f},
                                           OriginCase{2, 2.6f, 2.5f}));

// A 2 x 1 habitat with two free slots over the cells (3, 3) and (4, 3).
class HabitatPlacementTest : public EditModeControllerTest {
protected:
    void SetUp() override {
        EditModeControllerTest::SetUp();
        addTemplate("den", IC_HABITAT, 2, 1);
        // The den starts away from the monsters, and each test drags its habitat over them.
        den_ = addItem("den", vector3df(8, 0, 8));
        // The slots lie half a cell to either side of the den's centre. With the den at x = 3.5
        // they stand at 3 and 4, the centres of its two cells.
        addSlots(den_, {-0.5f, 0.5f});
        drake_->SetName("drake");
    }

    ItemPtr den_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
};

// Confirming the move must give each monster the den as its habitat and a slot of its own.
TEST_F(HabitatPlacementTest, TwoFreeSlotsOverTwoMonstersAreValidAndAdoptBoth) {
    const auto first = addMonster(drake_, vector3df(3, 0, 3));
    const auto second = addMonster(drake_, vector3df(4, 0, 3));
    editor_->BeginEdit(den_, EditModeController::EA_MOVE);
    dragTo(3.5f, 3);
    EXPECT_TRUE(editor_->IsPlacementValid());

    editor_->OnControlButton(3);

    EXPECT_EQ(first->GetHabitat(), den_);
    EXPECT_EQ(second->GetHabitat(), den_);
    // A monster hangs from its slot's node, and that node hangs from the den's, hence the two
    // steps up. The next check makes sure that the two slots differ.
    EXPECT_EQ(first->GetSceneNode()->getParent()->getParent(), den_->GetSceneNode().get());
    EXPECT_NE(first->GetSceneNode()->getParent(), second->GetSceneNode()->getParent());
    // Once adopted, the monster no longer counts as standing on the ground cell, so the cell's
    // flag must be gone.
    EXPECT_FALSE(grid().GetCell({3, 3}).HasStateFlag(GSF_MONSTER_HERE));
}

// Centred at x = 3 the habitat covers cells 2, 3 and 4, each with a monster, but has just two
// slots. One monster would be left without a place, so the placement is invalid.
TEST_F(HabitatPlacementTest, TwoFreeSlotsOverThreeMonstersAreInvalid) {
    addTemplate("wide", IC_HABITAT, 3, 1);
    const ItemPtr wide = addItem("wide", vector3df(8, 0, 6));
    addSlots(wide, {-1.0f, 1.0f});
    for (float x : {2.0f, 3.0f, 4.0f})
        addMonster(drake_, vector3df(x, 0, 3));
    editor_->BeginEdit(wide, EditModeController::EA_MOVE);
    dragTo(3, 3);
    EXPECT_FALSE(editor_->IsPlacementValid());
    // Pressing confirm on the invalid spot must answer with the failure sound.
    editor_->OnControlButton(3);
    EXPECT_EQ(soundsAmong({"EVT_EDIT_FAIL"}).size(), 1u);
}

TEST_F(EditModeControllerTest, ANewItemTakesTheFirstFreeCellInRingOrder) {
    // Only (6, 5) and (4, 4) are open around the blocked start (5, 5); the ring's second edge reaches
    // (4, 4) before its fourth reaches (6, 5).
    blockIsland();
    grid().GetOrAddCell(6, 5).MakeOpenGround();
    // Both cells touch the start, so distance does not decide between them; the order in which the
    // ring is walked does.
    grid().GetOrAddCell(4, 4).MakeOpenGround();
    addTemplate("hut", IC_DECORATION, 1, 1);
    editor_->BeginEdit(addItem("hut", vector3df(5, 0, 5)), EditModeController::EA_BUY);

    editor_->FindFreeSpot();

    const vector3df at = editor_->GetSelectedItem()->GetSceneNode()->getAbsolutePosition();
    // The height is set to 0 before comparing, as the test is about the cell and not about how
    // high the edited item is drawn.
    EXPECT_EQ(vector3df(at.X, 0, at.Z), vector3df(4, 0, 4));
    EXPECT_TRUE(editor_->IsPlacementValid());
}

// The search must end when it finds no open cell. It then leaves the item where it was and still
// marks the spot as invalid, so it cannot be taken for a free one.
TEST_F(EditModeControllerTest, ANewItemWithEveryRingBlockedStaysAtItsStart) {
    blockIsland();
    addTemplate("hut", IC_DECORATION, 1, 1);
    editor_->BeginEdit(addItem("hut", vector3df(5, 0, 5)), EditModeController::EA_BUY);
    editor_->FindFreeSpot();
    const vector3df at = editor_->GetSelectedItem()->GetSceneNode()->getAbsolutePosition();
    EXPECT_EQ(vector3df(at.X, 0, at.Z), vector3df(5, 0, 5));
    EXPECT_FALSE(editor_->IsPlacementValid());
}

// SyncTransform copies the node's position into the data that is saved. During a drag that
// position is not final, so the monster must keep its old transform, whether its habitat or the
// monster itself is being dragged.
TEST_F(EditModeControllerTest, SavingWhileAMonsterOrItsHabitatIsDraggedKeepsTheStart) {
    addTemplate("den", IC_HABITAT, 1, 1);
    const ItemPtr den = addItem("den", vector3df(6, 0, 6));
    auto kind = std::make_shared<MonsterTemplate>("drake");
    const auto monster = addMonster(kind, vector3df(6, 0, 6));
    monster->SetHabitat(den);
    // This is the home island's own editor and not editor_, so that the drag is known to the
    // island the monster lives on.
    EditModeController& homeEditor = home_->GetEditController();
    homeEditor.BeginEdit(den, EditModeController::EA_MOVE);
    monster->GetSceneNode()->setPosition(vector3df(1, 0, 1));
    // Brings the absolute transform up to the new position, so that the kept (6, 0, 6) is due to
    // the drag and not to an outdated matrix.
    monster->GetSceneNode()->updateAbsoluteTransformation();
    monster->SyncTransform();
    EXPECT_EQ(monster->GetTransform().getTranslation(), vector3df(6, 0, 6)) << "its habitat is dragged";
    // The habitat's drag ends here, so that from now on the carried monster alone can hold back
    // the sync.
    homeEditor.EndEdit();

    MoveMonsterController mover(collider_.get(), &grid(), &home_->GetLandTiles());
    mover.PickUp(monster.get());
    mover.DragTo(vector3df(2, 0, 8));
    monster->SyncTransform();
    EXPECT_EQ(monster->GetTransform().getTranslation(), mover.GetStartPosition());
    // With the drag over, the same sync that was held back before now stores (2, 0, 8).
    mover.OnDragEnd();
    monster->SyncTransform();
    EXPECT_EQ(monster->GetTransform().getTranslation(), vector3df(2, 0, 8));
}

// Tracking numbers: purchase 8, sale 9, acquisition 24851; a decoration's code is 24883.
constexpr int32_t kPurchase = 8, kSale = 9, kAcquired = 24851, kDecoration = 24883;
// The hut, tent and shed below all take number 41, so their expected rows differ in origin,
// currency and price alone.
constexpr int32_t kHutNumber = 41, kStatueNumber = 42;

// A row holds the item's number, its code, the shop's origin, the currency (0 soft, 1 hard) and
// the price. Origins 1, 2 and 0 are tracked as 24885, 32151 and -1. A price of 0 gives no row, so
// the tent has just its hard one.
TEST_F(EditModeControllerTest, ABoughtItemTracksEachPaidPriceWithTheShopsOriginWhichItThenForgets) {
    struct Case {
        const char* name;
        int32_t soft, hard, openedFrom;
        std::vector<std::vector<int32_t>> purchases;
    };
    const Case cases[] = {
        {"hut",
         100,
         5,
         1,
         {{kHutNumber, kDecoration, 24885, 0, 100}, {kHutNumber, kDecoration, 24885, 1, 5}}},
        {"tent", 0, 5, 2, {{kHutNumber, kDecoration, 32151, 1, 5}}},
        {"shed", 30, 0, 0, {{kHutNumber, kDecoration, -1, 0, 30}}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that its rows start from nothing.
        testsupport::TrackingRecorder tracking;
        addTemplate(c.name, IC_DECORATION, 1, 1)->SetNumericId(kHutNumber);
        addShopItem(c.name, c.soft, c.hard);
        const ItemPtr hut = addItem(c.name, vector3df(2, 0, 2));
        editor_->BeginEdit(hut, EditModeController::EA_BUY);
        // The origin must be set before the confirmation, which tracks it and then sets it back to
        // 0.
        game_->shop->SetOpenedFrom(c.openedFrom);
        setBalances(150, 10);
        dragTo(4, 3);
        editor_->OnControlButton(2);
        EXPECT_EQ(tracking.Of(kPurchase), c.purchases) << c.name;
        EXPECT_EQ(game_->shop->GetOpenedFrom(), 0) << c.name;
        editor_->BeginEdit(hut, EditModeController::EA_MOVE);
        editor_->SellSelectedItem(); // out of the way of the next one
    }
}

// A sale row ends with the soft and hard amounts paid back, 500 and 15. In the acquisition rows
// the third number is 1 for an item put into the bag and 0 for one placed from it.
TEST_F(EditModeControllerTest, SalesAndItemsPutIntoOrTakenFromTheBagAreTracked) {
    addTemplate("statue", IC_DECORATION, 1, 1)->SetNumericId(kStatueNumber);
    addShopItem("statue", 1000, 30);
    testsupport::TrackingRecorder tracking;
    editor_->BeginEdit(addItem("statue", vector3df(3, 0, 3)), EditModeController::EA_MOVE);
    editor_->SellSelectedItem();
    EXPECT_EQ(tracking.Of(kSale), (std::vector<std::vector<int32_t>>{{kStatueNumber, kDecoration, 500, 15}}));

    editor_->BeginEdit(addItem("statue", vector3df(3, 0, 3)), EditModeController::EA_MOVE);
    editor_->OnControlButton(1); // into the bag
    const ItemPtr fromBag = addItem("statue", vector3df(5, 0, 5));
    editor_->BeginEdit(fromBag, EditModeController::EA_FROM_BAG);
    editor_->OnControlButton(2);
    EXPECT_EQ(tracking.Of(kAcquired),
              (std::vector<std::vector<int32_t>>{{kStatueNumber, kDecoration, 1, 0, 0},
                                                 {kStatueNumber, kDecoration, 0, 0, 0}}));
    // Placing an item from the bag costs nothing and must not be tracked as a purchase.
    EXPECT_TRUE(tracking.Of(kPurchase).empty());
}

} // namespace
