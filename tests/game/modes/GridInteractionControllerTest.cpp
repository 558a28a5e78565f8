// The drag base of the island controllers: cells, bounds, locked tiles and the touch records it takes,
// and the bought or bagged item that starts an edit at the screen centre.
#include "game/HomeEditFixture.h"

#include "game/modes/EditModeController.h"
#include "game/modes/NewItemPlacement.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;

// One point and the cell it must snap to; the cell's height is 0 whatever the point's height is.
struct SnapCase {
    vector3df position;
    vector3df cell;
};

class SnapToCellTest : public ::testing::TestWithParam<SnapCase> {};

// Negative halves are the telling case: -2.5 must give -3, where adding a half and rounding down
// would give -2. Points short of a half go to the nearer cell, so -0.4 and 0.4 both give 0, and
// 1.49 gives 1.
TEST_P(SnapToCellTest, RoundsHalvesAwayFromZeroAndDropsTheHeight) {
    EXPECT_EQ(GridInteractionController::SnapToCell(GetParam().position), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Points, SnapToCellTest,
                         ::testing::Values(SnapCase{vector3df(2.5f, 7, -2.5f), vector3df(3, 0, -3)},
                                           SnapCase{vector3df(-0.4f, 1, 0.4f), vector3df(0, 0, 0)},
                                           SnapCase{vector3df(1.49f, 0, -1.51f), vector3df(1, 0, -2)}));

// An edit that moves the hut from cell (2, 0, 2) is already under way when a test starts. A test
// that needs an idle editor has to end that edit first.
class GridInteractionControllerTest : public gametest::HomeEditFixture {
protected:
    void SetUp() override {
        HomeEditFixture::SetUp();
        setFloat(ConstantId::CarryLiftHeight, 0.0f); // the carried item stays on the ground with its cells
        editor_ = std::make_unique<EditModeController>(collider_.get(), &grid(), &home_->GetLandTiles());
        // The corners are not sorted by axis: the first has the larger z, the second the larger x.
        // Together they allow x and z from 0 to 9.
        editor_->SetBounds(vector3df(0, 0, 9), vector3df(9, 0, 0));
        addTemplate("hut", IC_DECORATION, 1, 1);
        hut_ = addItem("hut", vector3df(2, 0, 2));
        editor_->BeginEdit(hut_, EditModeController::EA_MOVE);
    }
    void TearDown() override {
        // The editor works through raw pointers to the collider, the grid and the state's land
        // tiles, so it goes before the base fixture is taken down.
        editor_.reset();
        HomeEditFixture::TearDown();
    }
    // Reads the scene node, so the tests check where the item stands in the scene and not a
    // position kept by the editor.
    vector3df itemAt() const { return hut_->GetSceneNode()->getAbsolutePosition(); }

    std::unique_ptr<EditModeController> editor_;
    ItemPtr hut_;
};

// Both corners count as inside, and height plays no part: y = 5 passes although both corners have
// y = 0.
TEST_F(GridInteractionControllerTest, BoundsAreInclusive) {
    EXPECT_TRUE(editor_->IsInsideBounds(vector3df(0, 0, 9)));
    EXPECT_TRUE(editor_->IsInsideBounds(vector3df(9, 5, 0)));
    EXPECT_FALSE(editor_->IsInsideBounds(vector3df(9.01f, 0, 0)));
    EXPECT_FALSE(editor_->IsInsideBounds(vector3df(4, 0, -0.01f)));
}

TEST_F(GridInteractionControllerTest, CellsOffTheGridShareOneEmptyRecordAndNoTileIsLocked) {
    // This compares pointers, not contents. Both points get the same record, so a change made
    // through it for one would show for the other.
    EXPECT_EQ(editor_->GetCell(vector3df(40, 0, 40)), editor_->GetCell(vector3df(-40, 0, 3)));
    EXPECT_FALSE(editor_->GetCell(vector3df(40, 0, 40))->HasTerrainFlag(GTF_BUILDING));
    // The lookup rounds as the snapping does: (2.4, 2.6) belongs to cell (2, 3).
    EXPECT_EQ(editor_->GetCell(vector3df(2.4f, 0, 2.6f)), &grid().GetOrAddCell(2, 3));
    EXPECT_FALSE(editor_->IsCellLocked(vector3df(3, 0, 3)));
    EXPECT_TRUE(editor_->IsCellLocked(vector3df(-30, 0, 3))) << "on no land tile";
}

TEST_F(GridInteractionControllerTest, TouchRecordsMoveTheItemOnlyWhileDraggingAndInsideTheBounds) {
    testsupport::InputInjector input(*editor_);
    EXPECT_EQ(input.Began(pixel(5), pixel(5)), 0) << "the mode handled the touch-down";
    EXPECT_EQ(input.Moved(pixel(5), pixel(5), false), 0) << "not yet a drag";
    EXPECT_EQ(itemAt(), vector3df(2, 0, 2));
    EXPECT_EQ(input.Moved(pixel(20), pixel(5)), 1) << "outside the bounds: consumed";
    EXPECT_EQ(itemAt(), vector3df(2, 0, 2));
    // The pixel pair for 6 and 4 puts the hut on cell (6, 0, 4). The refused move just before has
    // not ended the drag.
    EXPECT_EQ(input.Moved(pixel(6), pixel(4)), 1);
    EXPECT_EQ(itemAt(), vector3df(6, 0, 4));
    EXPECT_EQ(input.Cancelled(pixel(7), pixel(3)), 1) << "a cancel drops as an end does";
    EXPECT_EQ(itemAt(), vector3df(7, 0, 3));
    EXPECT_EQ(editor_->GetSelectedItem(), hut_) << "the drop decides nothing";
}

TEST_F(GridInteractionControllerTest, NewItemsNeedATemplateAndAModelAndMonsterIdsLayEggs) {
    // Closes the edit begun in SetUp, so that an item found selected further down could come only
    // from PlaceNewItem.
    editor_->EndEdit();
    const size_t itemsBefore = items().instances.size();
    PlaceNewItem(*home_, *editor_, "hut", NMP_BOUGHT);
    {
        // The capture lives only in this block, so the error count covers the unknown id and not
        // the placement before it.
        testsupport::LogCapture log;
        PlaceNewItem(*home_, *editor_, "nothing", NMP_BOUGHT);
        const std::vector<std::string> errors = log.textsOf(twf::kStandardError);
        ASSERT_EQ(1u, errors.size()) << "an id of no template is a fault of the data";
        // A search from the end that may start no later than position 0 is a prefix test; whatever
        // follows the colon is left open.
        EXPECT_EQ(0u, errors[0].rfind("Check failed: itemTemplate (game/modes/NewItemPlacement.cpp:", 0))
            << errors[0];
    }
    EXPECT_EQ(items().instances.size(), itemsBefore) << "a model that does not load leaves no item";
    EXPECT_FALSE(editor_->GetSelectedItem());

    auto egg = std::make_shared<MonsterTemplate>("egg");
    // The id is filed among the monster templates, so the same call that places items has to add a
    // monster instance this time.
    game_->GetManagers().GetMonsterManager()->templates["egg01"] = egg;
    grid().GetOrAddCell(4, 4).MakeNestSpot();
    const size_t monstersBefore = game_->GetManagers().GetMonsterManager()->instances.size();
    PlaceNewItem(*home_, *editor_, "egg01", NMP_FROM_BAG);
    EXPECT_EQ(game_->GetManagers().GetMonsterManager()->instances.size(), monstersBefore + 1);
}

} // namespace
