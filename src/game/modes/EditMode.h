#pragma once

#include "game/data/ModeId.h"
#include "game/modes/WorldInteractionMode.h"

class EditModeController;
class MoveMonsterController;
class PickupObjectManager;
struct TouchGesture;

// Items on the grid (mode 3): a tap selects an item for moving, a touch on the selected item's mesh
// drags it, monsters are carried to other habitats and pickups collected; leaving the mode ends the
// edit. While a bought item is being placed, monsters and other items are left alone.
class EditMode : public WorldInteractionMode {
public:
    EditMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
             EditModeController& editor, MoveMonsterController& mover);
    int32_t GetId() const override { return kEditMode; }
    void Enter() override;
    void Exit() override;
    void Update(float seconds) override;
    bool HandleInput(twf::CoreEvent* record) override;

    void SetMoveMonsterEnabled(bool enabled) { moveMonsterEnabled_ = enabled; }
    void SetItemEditingEnabled(bool enabled) { itemEditingEnabled_ = enabled; }
    bool IsMoveMonsterEnabled() const { return moveMonsterEnabled_; }
    bool IsItemEditingEnabled() const { return itemEditingEnabled_; }
    EditModeController& GetEditController() { return editor_; }
    MoveMonsterController& GetMoveMonsterController() { return mover_; }

private:
    // A monster old enough is carried and the edit ends; false when it stays.
    bool CarryMonster(const NodePtr& node);
    bool PlacingBoughtItem() const;
    int32_t RouteDrag(twf::CoreEvent* record, const TouchGesture& touch);
    void OnTap(const TouchGesture& touch, int32_t& used);
    int32_t OnTouchBegan(const TouchGesture& touch);

    PickupObjectManager* pickups_;
    EditModeController& editor_;
    MoveMonsterController& mover_;
    bool moveMonsterEnabled_ = true;
    bool itemEditingEnabled_ = true;
};
