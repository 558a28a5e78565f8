#include "support/game/GameFixture.h"

#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/modes/EditModeController.h"
#include "game/modes/MainWorldGameMode.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using lumora::core::matrix4;
using lumora::core::vector3df;

matrix4 at(float x, float y, float z) {
    matrix4 transform;
    transform.setTranslation(vector3df(x, y, z));
    return transform;
}

// The home island as the current game mode, with items standing on empty nodes.
class ItemWorldTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        mode_ = new MainWorldGameMode(*game_);
        game_->SetGameMode(mode_);
    }

    boost::intrusive_ptr<ItemInstance> placed(const std::shared_ptr<ItemTemplate>& made,
                                              const matrix4& transform) {
        boost::intrusive_ptr<ItemInstance> item = new ItemInstance(made, transform);
        item->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        return item;
    }

    MainWorldGameMode* mode_ = nullptr;
};

TEST_F(ItemWorldTest, SavingWhileSelectedKeepsTheTransformTheEditBeganWith) {
    const auto made = ItemTemplate::Create("hut");
    const boost::intrusive_ptr<ItemInstance> item = placed(made, at(1, 0, 2));
    const boost::intrusive_ptr<ItemInstance> other = placed(made, at(9, 0, 9));
    item->SyncTransform();
    EXPECT_EQ(item->GetTransform().getTranslation(), vector3df(1, 0, 2));

    EditModeController& editor = mode_->GetEditController();
    editor.BeginEdit(item);
    item->GetSceneNodeRef()->setAbsoluteTransformation(at(5, 1, 6)); // dragged
    SaveArchive archive(true);
    item->Save(archive);
    archive.Reset();
    const boost::intrusive_ptr<ItemInstance> loaded = new ItemInstance(made);
    loaded->Load(archive);
    EXPECT_EQ(loaded->GetTransform().getTranslation(), vector3df(1, 0, 2));

    other->GetSceneNodeRef()->setAbsoluteTransformation(at(3, 0, 3));
    other->SyncTransform();
    EXPECT_EQ(other->GetTransform().getTranslation(), vector3df(3, 0, 3)) << "not the selected item";

    editor.EndEdit();
    item->SyncTransform();
    EXPECT_EQ(item->GetTransform().getTranslation(), item->GetSceneNodeRef()->getAbsolutePosition());
    EXPECT_NE(item->GetTransform().getTranslation(), vector3df(1, 0, 2)) << "the move was committed";

    editor.BeginEdit(item);
    item->GetSceneNodeRef()->setAbsoluteTransformation(at(7, 0, 7));
    game_->SetGameMode(nullptr);
    item->SyncTransform();
    EXPECT_EQ(item->GetTransform().getTranslation(), vector3df(7, 0, 7)) << "no game mode, no selection";
}

// The island: open ground over x, z in 0..3. Footprints of 2 x 1: the cell at dx 0 is solid ground
// where monsters may stand (no "g", "r"), the one at dx 1 open ("g", no "r").
class ItemGridTest : public ItemWorldTest {
protected:
    void SetUp() override {
        ItemWorldTest::SetUp();
        for (int32_t x = 0; x < 4; ++x)
            for (int32_t z = 0; z < 4; ++z)
                grid().GetOrAddCell(x, z).MakeOpenGround();
    }
    std::shared_ptr<ItemTemplate> twoCells(int32_t category) {
        const auto made = ItemTemplate::Create("item");
        made->SetCategory(category);
        WorldGrid& footprint = made->GetLayout();
        footprint.SetSize(2, 1);
        footprint.GetOrAddCell(0, 0).SetTerrainFlag(GTF_MONSTER, true);
        footprint.GetOrAddCell(1, 0).SetTerrainFlag(GTF_BUILDING, true);
        return made;
    }
    WorldGrid& grid() { return mode_->GetWorldGrid(); }
    // The state bits 1 to 4 of the cell.
    std::string state(int32_t x, int32_t z) {
        const GridCell& cell = grid().GetCell(WorldGrid::Key(x, z));
        std::string bits;
        for (size_t bit : {GSF_BUILDING_FREE, GSF_MONSTER_FREE, GSF_COVERED_BY_ITEM, GSF_COVERED_BY_HABITAT})
            bits += cell.HasStateFlag(bit) ? '1' : '0';
        return bits;
    }
};

TEST_F(ItemGridTest, PlacedItemsMarkTheirFootprintAndReleasingRestoresTheGround) {
    const auto habitatTemplate = twoCells(IC_HABITAT);
    const auto decorationTemplate = twoCells(IC_DECORATION);
    // A 2 x 1 footprint at x = 1 centres on x = 0.5: its cells fall on x = 0 and x = 1.
    const boost::intrusive_ptr<ItemInstance> habitat = placed(habitatTemplate, at(1, 0, 2));
    const boost::intrusive_ptr<ItemInstance> decoration = placed(decorationTemplate, at(1, 0, 0));
    const boost::intrusive_ptr<ItemInstance> offGrid = placed(decorationTemplate, at(-5, 0, 0));
    std::shared_ptr<ItemManager> items = game_->GetManagers().GetItemManager();
    items->instances["habitat"] = habitat;
    items->instances["decoration"] = decoration;
    items->instances["off grid"] = offGrid;
    const size_t cells = grid().GetCells().size();

    OccupyGridOfItems(*items);
    // Bits 1 ("g" of the footprint), 2 ("r"), 3 (solid, other items), 4 (solid, habitats).
    EXPECT_EQ(state(0, 2), "0101");
    EXPECT_EQ(state(1, 2), "1000");
    EXPECT_EQ(state(0, 0), "0110");
    EXPECT_EQ(state(1, 0), "1000");
    EXPECT_EQ(state(2, 2), "1100") << "untouched";
    EXPECT_EQ(grid().GetCells().size(), cells) << "cells off the grid are not made";

    // Another item's solid cell under the open footprint cell stays marked when the habitat leaves.
    grid().GetOrAddCell(1, 2).SetStateFlag(GSF_COVERED_BY_ITEM, true);
    MarkFootprint(grid(), *habitatTemplate, vector3df(1, 0, 2), 0.0f, false);
    EXPECT_EQ(state(0, 2), "1100");
    EXPECT_EQ(state(1, 2), "1110");
    MarkFootprint(grid(), *decorationTemplate, vector3df(1, 0, 0), 0.0f, false);
    EXPECT_EQ(state(0, 0), "1100");
    EXPECT_EQ(state(1, 0), "1100");
}

TEST_F(ItemGridTest, AQuarterTurnLaysTheFootprintAlongZ) {
    // Turned by pi/2 the 2 x 1 footprint is 1 x 2: at (2, 0, 1) its origin is (2, 0, 0.5) and the cells
    // dx 0 and 1 (offsets -0.5 and 0.5 along x) turn to z offsets -0.5 and 0.5.
    const auto made = twoCells(IC_DECORATION);
    MarkFootprint(grid(), *made, vector3df(2, 0, 1), 1.5707963f, true);
    EXPECT_EQ(state(2, 0), "0110");
    EXPECT_EQ(state(2, 1), "1000");
    EXPECT_EQ(state(1, 1), "1100");
    EXPECT_EQ(state(3, 1), "1100");
}

} // namespace
