/*
 * Connects items with the world: their footprints go onto the grid and their models into the
 * scene. Both bulk loops over the manager's instances skip null entries and leave the work to a
 * per-item call. Screen points can be logged once models are loaded, since an item without a scene
 * node is passed over.
 */
#include "game/data/items/WorldItems.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/world/StaticBatch.h"
#include "game/data/world/WorldGrid.h"

#include "lumora/collada/RootSceneNode.h"

#include "twf/log/Log.h"

void MarkFootprint(WorldGrid& grid, const ItemTemplate& item, const lumora::core::vector3df& position,
                   float yaw, bool occupy) {
    const WorldGrid& footprint = item.GetLayout();
    // The footprint snaps its own origin, with the yaw taken into account. Each cell offset is
    // then turned by the same yaw, added to that origin and rounded to a grid key.
    const lumora::core::vector3df origin = footprint.SnapToGrid(position, yaw);
    const size_t coveredBit = item.GetCategory() == IC_HABITAT ? GSF_COVERED_BY_HABITAT : GSF_COVERED_BY_ITEM;
    for (const auto& [key, own] : footprint.GetCells()) {
        const lumora::core::vector3df at = origin + footprint.CellOffsetToLocal(key.first, key.second, yaw);
        GridCell* cell =
            grid.FindCell(WorldGrid::Key(WorldGrid::RoundToCell(at.X), WorldGrid::RoundToCell(at.Z)));
        if (!cell) continue;
        const bool solid = !own.HasTerrainFlag(GTF_BUILDING);
        if (occupy) {
            // Written even when false: a footprint cell with "g" clears this bit instead of
            // leaving it.
            cell->SetStateFlag(coveredBit, solid);
        } else if (solid) {
            // Both bits are cleared whatever the item's category, so releasing does not depend on
            // coveredBit.
            cell->SetStateFlag(GSF_COVERED_BY_ITEM, false);
            cell->SetStateFlag(GSF_COVERED_BY_HABITAT, false);
        }
        // Example: a habitat cell with "r" but no "g" occupies its grid cell as covered by
        // habitat, not free for buildings, free for monsters. Releasing it clears the cover and
        // takes both free bits from the grid cell's own terrain again.
        const GridCell& terrain = occupy ? own : *cell;
        const bool buildingGround = terrain.HasTerrainFlag(GTF_BUILDING);
        const bool monsterGround = terrain.HasTerrainFlag(GTF_MONSTER);
        cell->SetStateFlag(GSF_BUILDING_FREE, buildingGround);
        cell->SetStateFlag(GSF_MONSTER_FREE, monsterGround);
    }
}

bool LoadItemModel(ItemInstance& item, const ColladaSceneLoader& loader, GameSceneManager* scene) {
    if (!item.GetTemplate()) return false;
    const std::string& path = item.GetTemplate()->GetModelPath();
    const boost::intrusive_ptr<lumora::scene::ISceneNode> model = LoadColladaScene(loader, path.c_str());
    if (!model) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Item model %s: not loaded\n",
                  path.c_str());
        return false;
    }
    // The order matters: Refresh dresses the node set just before it, and the model joins the
    // batch below already dressed.
    item.SetSceneNode(model);
    item.Refresh();
    // A null scene skips batching, and the load still counts as a success.
    if (scene && ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0) {
        scene->AddToStaticBatch(model);
        RequestBatchUpdate();
    }
    return true;
}

size_t LoadItemModels(const ItemManager& items, const ColladaSceneLoader& loader, GameSceneManager* scene) {
    size_t loaded = 0;
    // A failed load does not stop the loop; it is just not counted.
    for (const auto& entry : items.instances)
        if (entry.second && LoadItemModel(*entry.second, loader, scene)) ++loaded;
    return loaded;
}

void LogItemScreenPoints(const ItemManager& items, GameServices& game) {
    for (const auto& entry : items.instances) {
        ItemInstance* item = entry.second.get();
        if (!item || !item->GetTemplate() || !item->GetSceneNodeRef()) continue;
        lumora::core::vector2di pixel;
        game.WorldToScreen(pixel, item->GetSceneNodeRef()->getAbsolutePosition());
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "Item %s on screen at %d %d\n",
                  item->GetTemplate()->GetName().c_str(), pixel.X, pixel.Y);
    }
}

void OccupyGridOfItems(const ItemManager& items) {
    for (const auto& entry : items.instances)
        if (entry.second) entry.second->OccupyGrid();
}
