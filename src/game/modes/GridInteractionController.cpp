/*
 * Turns a finger drag into points on the island's ground and passes them to DragTo, Drop and
 * OnDragEnd. A move is followed while its point lies inside the island bounds, and
 * FollowEdgeScroll repeats the last touch while the camera scrolls under a resting finger. Grid,
 * tiles and collider come from the constructor or, when null there, from the running game at the
 * time of use.
 */
#include "game/modes/GridInteractionController.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "game/data/ScenePicking.h"
#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/EditControls.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneManager.h"

#include <cmath>

namespace {

GameMode* currentMode() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGameMode() : nullptr;
}

} // namespace

GridInteractionController::GridInteractionController(lumora::scene::CSceneCollider* collider, WorldGrid* grid,
                                                     LandTileMap* tiles)
    : boundsFirst_(0, 0, 0), boundsSecond_(0, 0, 0), startPosition_(0, 0, 0), grid_(grid), tiles_(tiles),
      collider_(collider) {
    // Outside the home island the bounds keep their zeros until SetBounds is called.
    TakeIslandBounds();
}

void GridInteractionController::TakeIslandBounds() {
    GameMode* mode = currentMode();
    lumora::core::vector3df first;
    lumora::core::vector3df second;
    // A non-null mode also proves that GameServices::Get() is not null, so the kind can be read
    // without another check.
    if (mode && GameServices::Get()->GetGameStateKind() == kHomeIslandState &&
        mode->GetWorldBounds(first, second))
        SetBounds(first, second);
}

// The fallback is looked up on each call and not stored, so it follows a change of the game's
// mode. Tiles and Collider work the same way.
WorldGrid* GridInteractionController::Grid() const {
    if (grid_) return grid_;
    GameMode* mode = currentMode();
    return mode ? &mode->GetWorldGrid() : nullptr;
}

LandTileMap* GridInteractionController::Tiles() const {
    if (tiles_) return tiles_;
    GameMode* mode = currentMode();
    return mode ? &mode->GetLandTiles() : nullptr;
}

lumora::scene::CSceneCollider* GridInteractionController::Collider() const {
    if (collider_) return collider_.get();
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    return scene ? scene->getSceneCollisionManager() : nullptr;
}

GridInteractionController::~GridInteractionController() = default;

bool GridInteractionController::IsInsideBounds(const lumora::core::vector3df& position) const {
    // X runs from first to second but Z from second to first. With first at X -50, Z 40 and second
    // at X 60, Z -30, the point X 10, Z -20 is inside and X 10, Z 45 is not. The edges count as
    // inside and height is ignored.
    return boundsFirst_.X <= position.X && position.X <= boundsSecond_.X && boundsSecond_.Z <= position.Z &&
           position.Z <= boundsFirst_.Z;
}

lumora::core::vector3df GridInteractionController::SnapToCell(const lumora::core::vector3df& position) {
    return lumora::core::vector3df(float(WorldGrid::RoundToCell(position.X)), 0.0f,
                                   float(WorldGrid::RoundToCell(position.Z)));
}

// Never returns null: off the grid the caller gets one shared blank record. Writes to it do not
// reach the grid, and the next miss wipes it, so the pointer must not be kept.
GridCell* GridInteractionController::GetCell(const lumora::core::vector3df& position) const {
    static GridCell emptyCell;
    const WorldGrid::Key key(WorldGrid::RoundToCell(position.X), WorldGrid::RoundToCell(position.Z));
    WorldGrid* grid = Grid();
    GridCell* cell = grid ? grid->FindCell(key) : nullptr;
    if (cell) return cell;
    emptyCell = GridCell(); // callers may have written through the shared record
    return &emptyCell;
}

bool GridInteractionController::IsCellLocked(const lumora::core::vector3df& position) const {
    const LandTileMap* tiles = Tiles();
    const LandTile* tile = tiles ? tiles->FindAt(position) : nullptr;
    // A place without a tile counts as locked, so callers need no separate test for being off the
    // land.
    return !tile || tile->locked;
}

bool GridInteractionController::GroundPointAt(int32_t x, int32_t y, lumora::core::vector3df& point) const {
    lumora::scene::CSceneCollider* collider = Collider();
    return collider && ScreenToGroundPoint(*collider, x, y, point);
}

bool GridInteractionController::FollowEdgeScroll() {
    if (!IsCameraEdgeScrolling()) return false;
    lumora::core::vector3df point(0, 0, 0);
    // The finger has not moved but the camera has, so the same screen position now meets another
    // ground point.
    GroundPointAt(lastTouchX_, lastTouchY_, point);
    if (!IsInsideBounds(point)) {
        StopCameraEdgeScroll();
        return false;
    }
    DragTo(point);
    return true;
}

int32_t GridInteractionController::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    const auto* touch = static_cast<const TouchGesture*>(record);
    switch (record->type) {
    case twf::IET_TOUCHPAD_MOVED: {
        if (!touch->dragging) return 0;
        lastTouchX_ = touch->x;
        lastTouchY_ = touch->y;
        lumora::core::vector3df point(0, 0, 0);
        GroundPointAt(touch->x, touch->y, point);
        // The touch is still consumed, but without DragTo, so what is dragged is not sent beyond
        // the bounds.
        if (!IsInsideBounds(point)) {
            StopCameraEdgeScroll();
            return 1;
        }
        DragTo(point);
        SetCameraEdgeScroll(touch->x, touch->y);
        return 1;
    }
    case twf::IET_TOUCHPAD_ENDED:
    case twf::IET_TOUCHPAD_CANCELLED: {
        lumora::core::vector3df point(0, 0, 0);
        GroundPointAt(touch->x, touch->y, point);
        // A cancelled touch drops just like a lifted one. Drop gets both the snapped cell and the
        // exact point, and the bounds are not tested here.
        Drop(SnapToCell(point), point);
        if (GameServices* game = GameServices::Get())
            if (GestureManager* gestures = game->GetGestureManager()) gestures->PopInputLayer();
        // Called after the pop, so an input layer pushed from here is not the one removed.
        OnDragEnd();
        StopCameraEdgeScroll();
        return 1;
    }
    default:
        return 0;
    }
}
