/*
 * Supplies the touch handling that island modes build on: picking nodes, routing drags, collecting
 * pickups and switching widgets. A screen point goes through Collider and Pick to a scene node,
 * whose id bits decide who gets the gesture. That receiver is either asked about the single record
 * or pushed on the GestureManager as a layer. A missing scene, camera manager or gesture manager
 * ends in null, 0 or false, so callers need not test for them first.
 */
#include "game/modes/WorldInteractionMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ScenePicking.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/economy/PickupObjectManager.h"
#include "game/modes/EditControls.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneManager.h"

namespace {

// Monsters (bit 1) are not in this mask of 26, so a drag begun on one is routed by the pickup or
// item found at that point, or else as empty ground.
constexpr int32_t kDragStartMask = WorldInteractionMode::kPickAnyPickup | WorldInteractionMode::kPickItem;
// A value of CharacterInstance::GetKind, not a pick bit; there 2 is kPickPickup.
constexpr int32_t kMonsterKind = 2;

} // namespace

WorldInteractionMode::WorldInteractionMode(GameServices& game, std::shared_ptr<CameraManager> cameras)
    : game_(game), cameras_(std::move(cameras)) {}

WorldInteractionMode::~WorldInteractionMode() = default;

lumora::scene::CSceneCollider* WorldInteractionMode::Collider() const {
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    return scene ? scene->getSceneCollisionManager() : nullptr;
}

WorldInteractionMode::NodePtr WorldInteractionMode::Pick(int32_t x, int32_t y, int32_t mask) const {
    lumora::scene::CSceneCollider* collider = Collider();
    return collider ? PickSceneNodeAt(*collider, x, y, mask) : nullptr;
}

boost::intrusive_ptr<MonsterInstance> WorldInteractionMode::MonsterAt(const NodePtr& node) const {
    return node ? game_.GetManagers().FindMonsterAtNode(node.get()) : nullptr;
}

bool WorldInteractionMode::MayBeCarried(const MonsterInstance& monster) {
    const int64_t minimum = ConstantsTable::GetInstance().Get(ConstantId::MoveMinEvolutionLevel).GetInt();
    return int64_t(monster.GetEvolutionLevel()) >= minimum;
}

int32_t WorldInteractionMode::ToCameras(twf::CoreEvent* record) const {
    return cameras_ ? cameras_->OnInput(record) : 0;
}

bool WorldInteractionMode::PushLayer(InputReceiver* receiver) const {
    GestureManager* gestures = game_.GetGestureManager();
    if (!gestures || !receiver) return false;
    gestures->PushInputLayer(receiver);
    return true;
}

int32_t WorldInteractionMode::DragOnGround(twf::CoreEvent* record) const {
    // Once the layer is pushed, this record is not passed on, only reported as used. Without
    // cameras PushLayer refuses the null receiver and ToCameras gives 0.
    if (IsCameraControlEnabled() && PushLayer(cameras_.get())) return 1;
    return ToCameras(record);
}

boost::intrusive_ptr<ItemInstance> WorldInteractionMode::FindTappedItem(const TouchGesture& touch) const {
    const NodePtr node = Pick(touch.x, touch.y, kPickItem);
    if (!node) return nullptr;
    boost::intrusive_ptr<ItemInstance> item = game_.GetManagers().FindItemAtNode(node.get());
    lumora::scene::CSceneCollider* collider = Collider();
    if (!item || !collider) return item;
    const NodePtr& model = item->GetSceneNode();
    if (model && IsScreenPointOnMeshes(*model, *collider, touch.x, touch.y)) return item;
    // Another item may lie under this one's box: look again without it.
    item->SetPickable(false);
    // The item must stay unpickable during the nested call: each level hides one more, which is
    // what ends the recursion. If A's mesh is missed and B's behind it is hit, B comes back; with
    // nothing behind, A does. Each level makes its own item pickable again on the way out.
    boost::intrusive_ptr<ItemInstance> behind = FindTappedItem(touch);
    item->SetPickable(true);
    return behind ? behind : item;
}

float WorldInteractionMode::ZoomShare() const {
    const ZoomCamera* camera = cameras_ ? cameras_->GetZoomCamera() : nullptr;
    return camera ? camera->GetZoomShare() : 0.0f;
}

void WorldInteractionMode::SendZoomChanged() const {
    const float smallest = ConstantFloat(ConstantId::PickupScaleMin);
    // A linear blend: with limits of 0.5 and 1.5, say, a share of 0.25 gives 0.5 + 0.25 * 1.0 =
    // 0.75. Without a camera the share is 0 and the smallest scale is sent.
    const float scale = smallest + ZoomShare() * (ConstantFloat(ConstantId::PickupScaleMax) - smallest);
    SendCameraEvent("zoomChanged", scale);
}

void WorldInteractionMode::SetCharacterWidgetsVisible(bool visible) {
    for (const auto& character : game_.GetCharacterUpdater().GetCharacters())
        character->SetWidgetHidden(!visible);
}

void WorldInteractionMode::SetCollectWidgetsVisible(bool visible) {
    for (const auto& coinMaker : game_.GetManagers().GetItemManager()->GetCoinMakers())
        for (const auto& generator : coinMaker->GetGenerators())
            if (generator) generator->SetWidgetVisible(visible);
}

int32_t WorldInteractionMode::CountMonsters() const {
    int32_t count = 0;
    for (const auto& character : game_.GetCharacterUpdater().GetCharacters())
        if (character->GetKind() == kMonsterKind) ++count;
    return count;
}

int32_t WorldInteractionMode::RouteDrag(twf::CoreEvent* record, const TouchGesture& touch,
                                        PickupObjectManager* pickups) const {
    // Taking off the delta gives the point before this movement, so the node the finger came from
    // decides: a touch at (110, 60) with delta (10, -5) picks at (100, 65).
    const NodePtr node = Pick(touch.x - touch.deltaX, touch.y - touch.deltaY, kDragStartMask);
    const int32_t id = node ? node->getID() : 0;
    if (id & kPickAnyPickup) return PushLayer(pickups) ? 1 : 0;
    // No layer is pushed for an item; the cameras are asked about this one record only.
    if (id != 0) return ToCameras(record);
    return DragOnGround(record);
}

bool WorldInteractionMode::CollectPickupUnder(const TouchGesture& touch, PickupObjectManager* pickups) const {
    const NodePtr pickup = Pick(touch.x, touch.y, kPickAnyPickup);
    if (!pickup || !pickups) return false;
    pickups->TryCollect(pickup);
    PushLayer(pickups);
    // True whatever TryCollect and the push achieved: a touch on a pickup is spent.
    return true;
}
