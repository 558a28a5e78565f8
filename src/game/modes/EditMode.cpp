/*
 * Routes touches in the edit mode to the item editor, the monster mover, the pickup manager or the
 * cameras. HandleInput passes touch records to RouteDrag while dragging, then to OnTap or
 * OnTouchBegan; these pick the scene node under the finger and decide by the kind bits in its id.
 * The controller that takes over the finger is pushed as an input layer. Update drives the editor
 * and the mover every frame, and Exit closes the open edit before the usual buttons return.
 */
#include "game/modes/EditMode.h"

#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "game/data/ScenePicking.h"
#include "game/modes/EditControls.h"
#include "game/modes/EditModeController.h"
#include "game/modes/MoveMonsterController.h"
#include "game/modes/PickupObjectManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/uilink/UiCommands.h"

namespace {

constexpr int32_t kDragStartMask = WorldInteractionMode::kPickMonster | WorldInteractionMode::kPickAnyPickup;
// A locked tile's sign is picked too, so that a tap on it reaches nothing behind it.
constexpr int32_t kEditTapMask =
    kDragStartMask | WorldInteractionMode::kPickItem | WorldInteractionMode::kPickLandSign;
constexpr int32_t kTouchMask = WorldInteractionMode::kPickAnyPickup | WorldInteractionMode::kPickItem;

} // namespace

EditMode::EditMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
                   EditModeController& editor, MoveMonsterController& mover)
    : WorldInteractionMode(game, std::move(cameras)), pickups_(pickups), editor_(editor), mover_(mover) {}

void EditMode::Enter() {
    ResetCamera();
    PostCommand(uicommand::HideGoalButton{});
    PostCommand(uicommand::ResetMenuButton{true});
    PostCommand(uicommand::DisableRewardsDialog{});
}

void EditMode::Exit() {
    editor_.EndEdit();
    PostCommand(uicommand::ShowGoalButton{});
    PostCommand(uicommand::ShowMenuButton{});
}

void EditMode::Update(float seconds) {
    editor_.Update(seconds);
    mover_.Update();
}

bool EditMode::PlacingBoughtItem() const {
    // An item taken from the bag does not count: only EA_BUY holds back monsters and other items.
    return editor_.GetEditAction() == EditModeController::EA_BUY;
}

bool EditMode::CarryMonster(const NodePtr& node) {
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterAt(node);
    // A monster that stays returns false before anything has changed, so the open edit goes on.
    if (!monster || !MayBeCarried(*monster)) return false;
    mover_.PickUp(monster.get());
    PushLayer(&mover_);
    editor_.EndEdit();
    return true;
}

bool EditMode::HandleInput(twf::CoreEvent* record) {
    if (!record) return false;
    // The cast to TouchGesture below relies on this range check; all other records go to the
    // cameras.
    if (record->type < twf::IET_TOUCHPAD_BEGAN || record->type > twf::IET_TOUCHPAD_ENDED)
        return ToCameras(record) != 0;
    const auto& touch = *static_cast<const TouchGesture*>(record);
    int32_t used = touch.dragging ? RouteDrag(record, touch) : 0;
    if (touch.kind == TouchGesture::TAP)
        OnTap(touch, used);
    else if (record->type == twf::IET_TOUCHPAD_BEGAN)
        used = OnTouchBegan(touch) ? 1 : used;
    return used != 0;
}

int32_t EditMode::RouteDrag(twf::CoreEvent* record, const TouchGesture& touch) {
    // Picks where the finger was before this move, so a quick drag still finds what it started on:
    // x 120 with deltaX 15 picks at 105.
    const NodePtr node = Pick(touch.x - touch.deltaX, touch.y - touch.deltaY, kDragStartMask);
    const int32_t id = node ? node->getID() : 0;
    if (id == 0) return DragOnGround(record);
    if (id & kPickMonster) {
        if (moveMonsterEnabled_ && !PlacingBoughtItem() && CarryMonster(node)) return 1;
        return ToCameras(record);
    }
    if (id & kPickAnyPickup) return PushLayer(pickups_) ? 1 : 0;
    return ToCameras(record);
}

void EditMode::OnTap(const TouchGesture& touch, int32_t& used) {
    const NodePtr node = Pick(touch.x, touch.y, kEditTapMask);
    if (!node) return;
    const int32_t id = node->getID();
    if (id & kPickMonster) {
        if (moveMonsterEnabled_ && !PlacingBoughtItem() && CarryMonster(node)) used = 1;
        return;
    }
    if (!(id & kPickItem) || !itemEditingEnabled_ || PlacingBoughtItem()) return;
    const boost::intrusive_ptr<ItemInstance> item = FindTappedItem(touch);
    // A tap on the selected item, or one that finds no item, closes the edit instead of starting
    // another.
    if (item && !editor_.IsSelected(item.get()))
        editor_.BeginEdit(item, EditModeController::EA_MOVE);
    else
        editor_.EndEdit();
}

int32_t EditMode::OnTouchBegan(const TouchGesture& touch) {
    const NodePtr node = Pick(touch.x, touch.y, kTouchMask);
    const int32_t id = node ? node->getID() : 0;
    if (id & kPickAnyPickup) {
        if (!pickups_) return 0;
        // The result of TryCollect is not looked at: the touch counts as used either way.
        pickups_->TryCollect(node);
        PushLayer(pickups_);
        return 1;
    }
    if (!(id & kPickItem)) return 0;
    // The pick only says that some item is there; the drag starts only when the finger is on the
    // selected item's own meshes.
    const boost::intrusive_ptr<ItemInstance>& selected = editor_.GetSelectedItem();
    lumora::scene::CSceneCollider* collider = Collider();
    if (!selected || !selected->GetSceneNode() || !collider ||
        !IsScreenPointOnMeshes(*selected->GetSceneNode(), *collider, touch.x, touch.y))
        return 0;
    PushLayer(&editor_);
    return 1;
}
