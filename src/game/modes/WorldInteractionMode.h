#pragma once

#include "game/modes/InteractionMode.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

class CameraManager;
class GameServices;
class InputReceiver;
class ItemInstance;
class MonsterInstance;
class PickupObjectManager;
struct TouchGesture;
namespace lumora::scene {
class CSceneCollider;
class ISceneNode;
} // namespace lumora::scene

// What the island views and close-ups of the home island and the visits share: the game, the state's cameras,
// picking under a finger through the scene's collision manager, and new input layers for the receiver that
// takes the rest of a gesture.
class WorldInteractionMode : public InteractionMode {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // The pick bits of the island's nodes.
    enum PickBit : int32_t {
        kPickMonster = 1,
        kPickPickup = 2,
        kPickBigPickup = 8,
        kPickItem = 16,
        kPickLandSign = 64,
        kPickBell = 512
    };
    static constexpr int32_t kPickAnyPickup = kPickPickup | kPickBigPickup;

    WorldInteractionMode(GameServices& game, std::shared_ptr<CameraManager> cameras);
    ~WorldInteractionMode() override;

    // The item whose model is really under the finger: among overlapping items the one whose mesh the
    // ray meets, else the first picked; none when no item is under the point.
    boost::intrusive_ptr<ItemInstance> FindTappedItem(const TouchGesture& touch) const;

    // The island's monster and coin-maker widgets shown or hidden.
    void SetCharacterWidgetsVisible(bool visible);
    void SetCollectWidgetsVisible(bool visible);
    // The monsters among the game's updated characters.
    int32_t CountMonsters() const;
    // The zoom share of the island camera between constants 255 and 256.
    float ZoomShare() const;

protected:
    // The first node under the point whose id shares a bit with the mask; none without a scene.
    NodePtr Pick(int32_t x, int32_t y, int32_t mask) const;
    // The monster of a picked node, or none.
    boost::intrusive_ptr<MonsterInstance> MonsterAt(const NodePtr& node) const;
    // A monster old enough to be carried (constants entry 100).
    static bool MayBeCarried(const MonsterInstance& monster);
    int32_t ToCameras(twf::CoreEvent* record) const;
    // A new input layer holding the receiver; false without a gesture manager.
    bool PushLayer(InputReceiver* receiver) const;
    // A drag that starts on empty ground: the cameras take it over as a layer of their own while the
    // player may move them, otherwise they are only asked.
    int32_t DragOnGround(twf::CoreEvent* record) const;
    lumora::scene::CSceneCollider* Collider() const;
    // A drag from a pickup hands the gesture to the pickups as a layer, one from another object to the
    // cameras, one from empty ground as DragOnGround says.
    int32_t RouteDrag(twf::CoreEvent* record, const TouchGesture& touch, PickupObjectManager* pickups) const;
    // A touch on a pickup collects it and lets the pickups take the rest of the gesture as a layer.
    bool CollectPickupUnder(const TouchGesture& touch, PickupObjectManager* pickups) const;
    // The pickups' scale for the island camera's zoom, as the "zoomChanged" camera event.
    void SendZoomChanged() const;

    GameServices& game_;
    std::shared_ptr<CameraManager> cameras_;
};
