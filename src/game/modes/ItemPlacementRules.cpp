// Where the edited item may stand, how it claims its cells, where a new item first goes, and the
// monsters under a habitat that is placed or removed.
#include "game/modes/EditModeController.h"

#include "core/services/GameServices.h"
#include "engine/scene/SceneNodes.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/modes/EditControls.h"
#include "game/modes/HabitatSlots.h"
#include "game/modes/MoveMonsterController.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/ISceneNode.h"

namespace {

// Ring r reaches r cells from the start on each axis and makes 8r + 4 tries, so a search that
// fails has tried 480 candidates.
constexpr int32_t kPlacementSearchRings = 10;

// Every monster of the shown island, the filter deciding.
template <class Visit> void forEachMonster(Visit&& visit) {
    GameServices* game = GameServices::Get();
    const auto monsters = game ? game->GetManagers().GetMonsterManager() : nullptr;
    if (!monsters) return;
    // A copy: visiting may move monsters.
    const auto instances = monsters->instances;
    // Instances of another type, and null entries, fail the cast and are passed over.
    for (const auto& entry : instances)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get())) visit(*monster);
}

} // namespace

lumora::core::vector3df EditModeController::FootprintOrigin(const lumora::core::vector3df& position,
                                                            float yaw) const {
    return footprint_.SnapToGrid(position, yaw);
}

std::vector<EditModeController::PlacedCell>
EditModeController::PlaceFootprint(const lumora::core::vector3df& position, float yaw) const {
    std::vector<PlacedCell> cells;
    const lumora::core::vector3df origin = FootprintOrigin(position, yaw);
    // The entries point into footprint_ and do not copy its cells, so the returned list may be
    // used only while the footprint stays unchanged.
    for (const auto& [key, own] : footprint_.GetCells())
        cells.push_back(PlacedCell{&own, origin + footprint_.CellOffsetToLocal(key.first, key.second, yaw)});
    return cells;
}

bool EditModeController::IsBlockedGround(const PlacedCell& cell) const {
    const GridCell& ground = *GetCell(cell.position);
    // An own cell with GTF_BUILDING set is not solid and may overlap cells covered by other items.
    // The ground below it must still be buildable, unlocked and on a land tile.
    const bool solid = !cell.own->HasTerrainFlag(GTF_BUILDING);
    return !ground.HasTerrainFlag(GTF_BUILDING) || IsCellLocked(cell.position) ||
           (solid &&
            (ground.HasStateFlag(GSF_COVERED_BY_ITEM) || ground.HasStateFlag(GSF_COVERED_BY_HABITAT)));
}

bool EditModeController::HasMonsterUnder(const PlacedCell& cell) const {
    return GetCell(cell.position)->HasStateFlag(GSF_MONSTER_HERE) && !cell.own->HasTerrainFlag(GTF_MONSTER);
}

// The habitat as a whole must have room: three monsters under the footprint need three free slots,
// wherever they stand. With two free slots the answer is false for every cell.
bool EditModeController::MonstersMayStayUnder(const lumora::core::vector3df& position) const {
    if (!selectedItem_ || selectedItem_->GetTemplate()->GetCategory() != IC_HABITAT) return false;
    int32_t monsters = 0;
    for (const PlacedCell& cell : PlaceFootprint(position, ItemYaw()))
        if (HasMonsterUnder(cell)) ++monsters;
    return CountFreeSlots(ItemNode()) >= monsters;
}

bool EditModeController::IsPlacementValid() const {
    lumora::scene::ISceneNode* node = ItemNode();
    if (!node) return false;
    const bool habitat = selectedItem_->GetTemplate()->GetCategory() == IC_HABITAT;
    const int32_t freeSlots = habitat ? CountFreeSlots(node) : 0;
    int32_t monsters = 0;
    for (const PlacedCell& cell : PlaceFootprint(node->getAbsolutePosition(), ItemYaw())) {
        if (IsBlockedGround(cell)) return false;
        // The counter rises only for a habitat, as the test short-circuits. With two free slots
        // the third monster makes the place invalid; for any other item the first one does.
        if (HasMonsterUnder(cell) && (!habitat || ++monsters > freeSlots)) return false;
    }
    return true;
}

void EditModeController::MarkFootprint(const lumora::core::vector3df& position, bool occupy) {
    WorldGrid* grid = Grid();
    // The leading :: picks the free function; without it the call would look up this member again.
    if (grid && selectedItem_)
        ::MarkFootprint(*grid, *selectedItem_->GetTemplate(), position, ItemYaw(), occupy);
}

void EditModeController::UpdateMarkers(const lumora::core::vector3df& position) {
    // The markers are laid out with the yaw negated, as the models were made.
    const std::vector<PlacedCell> cells = PlaceFootprint(position, -ItemYaw());
    // The list holds all valid markers first, then all invalid ones. Four cells need eight
    // entries: cell 1 uses markers 1 and 5. A shorter list leaves the markers as they are.
    if (markers_.size() < 2 * cells.size()) return;
    const bool monstersMayStay = MonstersMayStayUnder(position);
    for (size_t i = 0; i < cells.size(); ++i) {
        // The room for monsters is judged once for the whole footprint, so when slots are short
        // each cell with a disallowed monster shows as blocked, not just the surplus ones.
        const bool blocked = IsBlockedGround(cells[i]) || (HasMonsterUnder(cells[i]) && !monstersMayStay);
        const NodePtr& valid = markers_[i];
        const NodePtr& invalid = markers_[i + cells.size()];
        valid->setVisible(!blocked);
        invalid->setVisible(blocked);
        for (const NodePtr& marker : {valid, invalid}) {
            marker->setPosition(cells[i].position);
            marker->updateAbsoluteTransformation();
        }
    }
}

void EditModeController::FindFreeSpot() {
    // An item that already stands on a valid place is not moved, and neither is the camera.
    if (!selectedItem_ || IsPlacementValid()) return;
    for (int32_t radius = 1; radius <= kPlacementSearchRings; ++radius)
        if (TryRing(radius)) {
            // The camera shows the item where it was put.
            if (const lumora::scene::ISceneNode* node = ItemNode())
                FocusCameraOn(node->getAbsolutePosition());
            return;
        }
    // No ring had room: the item returns to its start position, which may itself be invalid, so
    // callers can't take the placement as valid afterwards.
    DragTo(startPosition_);
}

// The test reads the item's own node, so the item is really dragged to each candidate. The first
// valid one leaves it standing there, which is why the callers need no result position.
bool EditModeController::TryCandidate(float x, float z) {
    DragTo(lumora::core::vector3df(x, 0.0f, z));
    return IsPlacementValid();
}

// Walks the four sides of a square: far z with x rising, low x with z falling, low z with x
// rising, high x with z falling. From (5, 5) with r = 1 the first tries are (4, 6), (5, 6), (6,
// 6). Corners belong to two sides and are tried twice.
bool EditModeController::TryRing(int32_t r) {
    const float sx = startPosition_.X;
    const float sz = startPosition_.Z;
    for (int32_t i = -r; i <= r; ++i)
        if (TryCandidate(sx + float(i), sz + float(r))) return true;
    for (int32_t j = r; j >= -r; --j)
        if (TryCandidate(sx - float(r), sz + float(j))) return true;
    for (int32_t k = -r; k <= r; ++k)
        if (TryCandidate(sx + float(k), sz - float(r))) return true;
    for (int32_t l = r; l >= -r; --l)
        if (TryCandidate(sx + float(r), sz + float(l))) return true;
    return false;
}

void EditModeController::EvictMonsters() {
    lumora::scene::ISceneNode* node = ItemNode();
    if (!node) return;
    // The item goes back to its start transform first, because the monsters hang under its slots
    // and their cells are taken from their absolute positions below.
    SetTransform(*node, startTransform_);
    for (const auto& slot : FindHabitatSlots(node)) {
        if (slot->getChildren().empty()) continue;
        forEachMonster([&](MonsterInstance& monster) {
            const auto& monsterNode = monster.GetSceneNode();
            // This return only skips the one monster; the walk goes on with the next.
            if (!monsterNode || monsterNode->getParent() != slot.get()) return;
            // The cell is read while the monster still hangs in the slot. Once it is under the
            // scene root, its old local position would no longer describe the same place.
            const lumora::core::vector3df cell = SnapToCell(monsterNode->getAbsolutePosition());
            if (lumora::scene::ISceneNode* root = SceneRoot()) root->addChild(monsterNode);
            monsterNode->setPosition(cell);
            monsterNode->setRotation(lumora::core::quaternion());
            UpdateTree(*monsterNode);
            monster.ClearHabitat();
            monster.FaceRandomDirection();
            // The ground must record the monster again, or later placement checks would treat the
            // cell as empty.
            GetCell(cell)->SetStateFlag(GSF_MONSTER_HERE, true);
        });
    }
}

void EditModeController::AdoptMonstersUnder(const lumora::core::vector3df& position) {
    for (const PlacedCell& cell : PlaceFootprint(position, ItemYaw())) {
        const GridCell* ground = GetCell(cell.position);
        if (!ground->HasStateFlag(GSF_MONSTER_HERE) || cell.own->HasTerrainFlag(GTF_MONSTER)) continue;
        forEachMonster([&](MonsterInstance& monster) {
            const auto& monsterNode = monster.GetSceneNode();
            // Comparing record pointers compares cells, so a monster standing anywhere within the
            // cell matches.
            if (!monsterNode || GetCell(monsterNode->getAbsolutePosition()) != ground) return;
            // Each monster gets its own short-lived mover on the same grid and tiles, so adoption
            // takes the pick-up and drop path instead of attaching the node here.
            MoveMonsterController mover(collider_.get(), grid_, tiles_);
            mover.PickUp(&monster);
            mover.Drop(SnapToCell(cell.position), lumora::core::vector3df(0, 0, 0));
        });
    }
}
