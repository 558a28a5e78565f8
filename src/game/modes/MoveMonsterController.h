#pragma once

#include "game/modes/GridInteractionController.h"
#include "game/modes/HabitatSlots.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>

class GridCell;
class ItemInstance;
class MonsterInstance;

// Carries one monster over the island with the finger and puts it into a habitat slot (with a
// reaction when the habitat houses its element), onto free ground, or back where it was. While
// carried it shows the landing cell green or red, the slots of the habitat under the finger and a
// highlight on that habitat.
class MoveMonsterController : public GridInteractionController {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;

    // Slots farther than this (squared, over the ground) from the drop point are not chosen.
    static constexpr float kSlotReachSquared = 10000.0f;

    // Without them it works on the current gameplay state's collider, grid and land tiles.
    explicit MoveMonsterController(lumora::scene::CSceneCollider* collider = nullptr,
                                   WorldGrid* grid = nullptr, LandTileMap* tiles = nullptr);
    ~MoveMonsterController() override;

    void PickUp(MonsterInstance* monster);
    void DragTo(const lumora::core::vector3df& point) override;
    void Drop(const lumora::core::vector3df& cell, const lumora::core::vector3df& point) override;
    void OnDragEnd() override;
    void Update();

    const boost::intrusive_ptr<MonsterInstance>& GetMonster() const { return monster_; }
    const ItemPtr& GetHighlightedHabitat() const { return highlighted_; }
    const NodePtr& GetValidMarker() const { return validMarker_; }
    const NodePtr& GetInvalidMarker() const { return invalidMarker_; }
    const NodePtr& GetChosenSlotMarker() const { return chosenSlotMarker_; }

    // The first habitat of the item manager with slots whose solid cell lies under the point.
    ItemPtr FindHabitatAt(const lumora::core::vector3df& point) const;
    bool HasRoomFor(const ItemInstance& habitat) const;
    // The free slot (or the carried monster's own) nearest the point within reach; null when none.
    NodePtr ChooseSlot(const ItemInstance& habitat, const lumora::core::vector3df& point) const;

private:
    void ShowHabitatSlots(const ItemInstance& habitat, const lumora::core::vector3df& point);
    void HideSlotMarkers();
    void UpdateGroundFeedback();
    bool CanStandAt(const lumora::core::vector3df& position) const;
    // Into the slot, or back where the monster was taken from.
    void PutInSlot(const NodePtr& slot, const ItemPtr& habitat);
    void SendBack();
    void PutOnGround(const lumora::core::vector3df& cell);
    void CelebrateMatch();
    void SetHabitatHighlight(bool on);
    NodePtr SlotMarker(int32_t index);
    lumora::scene::ISceneNode* MonsterNode() const;

    boost::intrusive_ptr<MonsterInstance> monster_;
    ItemPtr targetHabitat_;
    NodePtr homeSlot_;
    NodePtr invalidMarker_;
    NodePtr validMarker_;
    const GridCell* lastCell_ = nullptr;
    NodePtr chosenSlotMarker_;
    std::map<int32_t, NodePtr> slotMarkers_;
    ItemPtr highlighted_;
};
