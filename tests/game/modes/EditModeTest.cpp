// The home island's edit mode by touches on nodes with pick ids: selecting and dragging items,
// carrying monsters, and a bought item being placed that keeps everything else out.
#include "game/WorldModesFixture.h"

#include "engine/camera/ZoomCamera.h"
#include "game/modes/EditModeController.h"

#include <gtest/gtest.h>

namespace {

using lumora::core::vector3df;

// The mode number that ChangeMode takes for editing.
constexpr uint32_t kEdit = 3;

// Sends touches to the whole island instead of to the editor, so these tests cover which receiver
// a touch ends up with. The gesture layers show who owns a drag.
class EditModeTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        home_->ChangeMode(kEdit);
        // The unit boxes reach half a unit to each side, so the hut spans x 2.5 to 3.5 and the
        // shed 5.5 to 6.5. A tap at one cannot meet the other, and (9, 9) meets neither.
        hut_ = pickableItem("hut", vector3df(3, 0, 3), kUnitBox);
        shed_ = pickableItem("shed", vector3df(6, 0, 3), kUnitBox);
    }
    void TearDown() override {
        hut_.reset();
        shed_.reset();
        WorldModesFixture::TearDown();
    }
    // The island's own editor, the one that its touches select and drag items with.
    EditModeController& editor() { return home_->GetEditController(); }

    const Box kUnitBox{-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    ItemPtr hut_;
    ItemPtr shed_;
};

TEST_F(EditModeTest, ATapSelectsAnItemForMovingAndTheSelectedItemTappedAgainEndsEditing) {
    tapAt(3, 3);
    EXPECT_EQ(editor().GetSelectedItem(), hut_);
    EXPECT_EQ(editor().GetEditAction(), EditModeController::EA_MOVE);
    tapAt(9, 9);
    EXPECT_EQ(editor().GetSelectedItem(), hut_) << "a tap on nothing keeps the selection";
    tapAt(6, 3);
    // Tapping another item moves the selection over at once, without ending the edit in between.
    EXPECT_EQ(editor().GetSelectedItem(), shed_);
    tapAt(6, 3);
    EXPECT_FALSE(editor().GetSelectedItem());
}

// A touch on the selected item adds a gesture layer that holds the editor alone, so the moves that
// follow go to it. A touch on another item adds none and is not consumed.
TEST_F(EditModeTest, ATouchOnTheSelectedItemsMeshGivesTheDragToTheEditor) {
    tapAt(3, 3);
    const size_t layers = gestures().GetLayerCount();
    EXPECT_EQ(island().Began(pixel(6), pixel(3)), 0) << "another item waits for its tap";
    EXPECT_EQ(gestures().GetLayerCount(), layers);
    EXPECT_EQ(island().Began(pixel(3), pixel(3)), 1);
    ASSERT_EQ(gestures().GetLayerCount(), layers + 1);
    EXPECT_EQ(gestures().GetTopLayer(), std::vector<InputReceiver*>{&editor()});
}

TEST_F(EditModeTest, ADraggedMonsterIsCarriedAndEndsTheEdit) {
    const auto monster = pickableMonster(vector3df(8, 0, 8));
    tapAt(3, 3);
    // Counted after the tap, so that the one added layer can only come from the drag.
    const size_t layers = gestures().GetLayerCount();
    EXPECT_EQ(dragFrom(8, 8, 0.5f, 0), 1);
    EXPECT_EQ(home_->GetMoveController().GetMonster(), monster);
    EXPECT_EQ(gestures().GetTopLayer(), std::vector<InputReceiver*>{&home_->GetMoveController()});
    EXPECT_EQ(gestures().GetLayerCount(), layers + 1);
    // Carrying a monster and editing an item exclude each other, so the hut selected by the tap is
    // let go.
    EXPECT_FALSE(editor().GetSelectedItem());
}

// A bought item is not yet paid for or placed, so nothing else may take over the edit: taps on the
// shed and the monster and a drag from the monster must all leave the hut selected.
TEST_F(EditModeTest, WhileABoughtItemIsPlacedMonstersAndOtherItemsAreLeftAlone) {
    const auto monster = pickableMonster(vector3df(8, 0, 8));
    editor().BeginEdit(hut_, EditModeController::EA_BUY);
    tapAt(6, 3);
    EXPECT_EQ(editor().GetSelectedItem(), hut_);
    tapAt(8, 8);
    EXPECT_FALSE(home_->GetMoveController().GetMonster());
    const size_t layers = gestures().GetLayerCount();
    dragFrom(8, 8, 0.5f, 0);
    EXPECT_FALSE(home_->GetMoveController().GetMonster()) << "the drag pans the camera instead";
    EXPECT_EQ(gestures().GetLayerCount(), layers);
    EXPECT_EQ(editor().GetSelectedItem(), hut_);
}

TEST_F(EditModeTest, ALockedTilesSignIsPickedButDoesNothingHere) {
    // The sign hangs two units above the hut, so a tap at (3, 3) meets it before the item.
    pickNode(root(), lumora::scene::ESNT_UNKNOWN, LandTileMap::kSignNodeId, vector3df(3, 2, 3),
             Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), false);
    tapAt(3, 3);
    EXPECT_FALSE(editor().GetSelectedItem()) << "the item behind the sign is not reached";
}

} // namespace

namespace {

TEST_F(EditModeTest, ANewItemMovedToAFreeSpotIsShownByTheIslandCamera) {
    addTemplate("tent", IC_DECORATION, 1, 1);
    const ItemPtr tent = addItem("tent", vector3df(3, 0, 3));
    const ItemPtr blocker = addItem("tent", vector3df(3, 0, 3));
    // Two tents share the cell, but just this one claims it on the grid, which forces the new one
    // to look elsewhere.
    blocker->OccupyGrid();
    editor().BeginEdit(tent, EditModeController::EA_BUY);
    editor().FindFreeSpot();
    const vector3df placed = tent->GetSceneNode()->getAbsolutePosition();
    // An assertion, because a tent that had not moved would make the camera checks below
    // meaningless.
    ASSERT_NE(vector3df(placed.X, 0, placed.Z), vector3df(3, 0, 3)) << "moved off the blocked cell";
    const NodePtr target = home_->GetCameraManager()->GetZoomCamera()->GetTarget();
    // The camera's target must stand over the new spot; its height is left out of the comparison.
    EXPECT_EQ(target->getPosition().X, placed.X);
    EXPECT_EQ(target->getPosition().Z, placed.Z);
}

} // namespace
