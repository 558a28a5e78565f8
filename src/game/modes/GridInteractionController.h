#pragma once

#include "core/input/InputReceiver.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class GridCell;
class LandTileMap;
class WorldGrid;
namespace lumora::scene {
class CSceneCollider;
}

// The base of the controllers that drag something over the island's cells: on its own input layer it
// makes the carried object follow the finger over the ground, scrolls the camera at the screen edges
// and hands the drop to the subclass. It also answers the grid questions both subclasses share.
class GridInteractionController : public InputReceiver {
public:
    // Without a collider, grid or land tiles the controller works on those of the gameplay state that
    // is current when it is used.
    GridInteractionController(lumora::scene::CSceneCollider* collider, WorldGrid* grid, LandTileMap* tiles);
    ~GridInteractionController() override;
    GridInteractionController(const GridInteractionController&) = delete;
    GridInteractionController& operator=(const GridInteractionController&) = delete;

    float GetInputPriority() const override { return 0.0f; }
    // Moves (once dragging) and drops; the touch-down belongs to the mode that pushed this layer.
    int32_t OnInput(twf::CoreEvent* record) override;

    virtual void OnDragEnd() {}
    virtual void DragTo(const lumora::core::vector3df& point) = 0;
    virtual void Drop(const lumora::core::vector3df& cell, const lumora::core::vector3df& point) = 0;

    // First bound: smallest x, largest z; second: largest x, smallest z; both inclusive.
    bool IsInsideBounds(const lumora::core::vector3df& position) const;
    void SetBounds(const lumora::core::vector3df& first, const lumora::core::vector3df& second) {
        boundsFirst_ = first;
        boundsSecond_ = second;
    }
    // x and z rounded to whole cells, halves away from zero; y 0.
    static lumora::core::vector3df SnapToCell(const lumora::core::vector3df& position);
    // The grid's record under the position; the shared empty record off the grid. Equal pointers mean
    // the same cell.
    GridCell* GetCell(const lumora::core::vector3df& position) const;
    // Locked, or on no land tile.
    bool IsCellLocked(const lumora::core::vector3df& position) const;
    const lumora::core::vector3df& GetStartPosition() const { return startPosition_; }

protected:
    // On the home island, the positions of the world's two bounds nodes, when it has them; the
    // bounds stay as they are elsewhere (zero unless set).
    void TakeIslandBounds();
    WorldGrid* Grid() const;
    LandTileMap* Tiles() const;
    lumora::scene::CSceneCollider* Collider() const;
    // The ground under the last touch point while the camera scrolls at an edge: inside the bounds
    // the object is dragged there (true), outside the scrolling stops.
    bool FollowEdgeScroll();
    bool GroundPointAt(int32_t x, int32_t y, lumora::core::vector3df& point) const;

    lumora::core::vector3df boundsFirst_;
    lumora::core::vector3df boundsSecond_;
    lumora::core::vector3df startPosition_;
    WorldGrid* grid_;
    LandTileMap* tiles_;
    boost::intrusive_ptr<lumora::scene::CSceneCollider> collider_;
    int16_t lastTouchX_ = 0;
    int16_t lastTouchY_ = 0;
};
