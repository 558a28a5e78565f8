#pragma once

#include "game/data/items/ItemInstance.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/GridInteractionController.h"
#include "lumora/math/Matrix4.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora::scene {
class ISceneNode;
}

// The home island's item editing: one item at a time is dragged over the grid with its cells shown
// green or red, turned by quarter turns, and confirmed, cancelled, stored in the bag or sold with the
// HUD's four control buttons. It also settles single items on the grid for the gameplay states.
class EditModeController : public GridInteractionController {
public:
    // What the edit does with its item.
    enum EditAction : int32_t { EA_NONE = 0, EA_BUY = 1, EA_MOVE = 2, EA_FROM_BAG = 3 };
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // Seconds the control buttons stay hidden after the last drag move.
    static constexpr float kControlButtonDelay = 0.3f;

    // Without them it works on the current gameplay state's collider, grid and land tiles.
    explicit EditModeController(lumora::scene::CSceneCollider* collider = nullptr, WorldGrid* grid = nullptr,
                                LandTileMap* tiles = nullptr);
    ~EditModeController() override;

    void BeginEdit(const boost::intrusive_ptr<ItemInstance>& item, EditAction action = EA_MOVE);
    // A new item is discarded; a move is committed silently when valid, else reverted.
    void EndEdit();
    void Leave() { EndEdit(); }
    void OnControlButton(int32_t index);
    void SellSelectedItem();
    void Update(float seconds);
    void DragTo(const lumora::core::vector3df& point) override;
    void Drop(const lumora::core::vector3df& cell, const lumora::core::vector3df& point) override;
    // The nearest valid spot around the start position, ring by ring; the start when none.
    void FindFreeSpot();
    // Snaps and commits the item where its node stands when that is valid.
    void SettleItem(const boost::intrusive_ptr<ItemInstance>& item);

    EditAction GetEditAction() const { return action_; }
    bool IsSelected(const ItemInstance* item) const { return item && item == selectedItem_.get(); }
    // Empty outside an edit.
    const boost::intrusive_ptr<ItemInstance>& GetSelectedItem() const { return selectedItem_; }
    float GetTargetYaw() const { return targetYaw_; }
    float GetShownYaw() const { return shownYaw_; }
    const std::vector<NodePtr>& GetMarkers() const { return markers_; }

    // The placement rules, on the selected item's footprint.
    // Valid when no footprint cell at the node's position is blocked.
    bool IsPlacementValid() const;
    // Occupies or releases the footprint's cells at the position.
    void MarkFootprint(const lumora::core::vector3df& position, bool occupy);
    // Moves each cell's green and red marker to the cell and shows the one that applies.
    void UpdateMarkers(const lumora::core::vector3df& position);
    // The centre the footprint snaps to at the position with the yaw.
    lumora::core::vector3df FootprintOrigin(const lumora::core::vector3df& position, float yaw) const;

private:
    struct PlacedCell {
        const GridCell* own;
        lumora::core::vector3df position;
    };
    std::vector<PlacedCell> PlaceFootprint(const lumora::core::vector3df& position, float yaw) const;
    // Whether the cell is blocked, monsters aside; and whether a monster stands in its way.
    bool IsBlockedGround(const PlacedCell& cell) const;
    bool HasMonsterUnder(const PlacedCell& cell) const;
    // A habitat with at least as many free slots as monsters under its footprint lets them in.
    bool MonstersMayStayUnder(const lumora::core::vector3df& position) const;
    bool TryRing(int32_t radius);
    bool TryCandidate(float x, float z);
    void CreateMarkers();
    void SetupControlButtons();
    void PayForPlacement();
    // Both prices of a bought item are still covered; a bag item is in the bag.
    bool CanPayForPlacement() const;
    void CommitPlacement();
    void SnapToOrigin();
    void RemoveSelectedItem();
    void ClearSelection();
    void DropSelection();
    void ShowBatchCopy(bool shown) const;
    void EvictMonsters();
    void AdoptMonstersUnder(const lumora::core::vector3df& position);
    void Rotate();
    void ConfirmNewItem();
    void ConfirmMove();
    void StoreInBag();
    void OfferSale();
    void AnimateRotation(float seconds);
    void PlaceControlButtons();
    void PlayCellChangeSound();
    float ItemYaw() const;
    lumora::scene::ISceneNode* ItemNode() const;

    boost::intrusive_ptr<ItemInstance> selectedItem_;
    std::vector<NodePtr> markers_;
    WorldGrid footprint_;
    float controlButtonDelay_ = 0.0f;
    EditAction action_ = EA_NONE;
    lumora::core::matrix4 startTransform_;
    lumora::core::vector3df lastOrigin_;
    float shownYaw_ = 0.0f;
    float targetYaw_ = 0.0f;
};
