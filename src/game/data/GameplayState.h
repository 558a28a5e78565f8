#pragma once

#include "core/events/ListenerSet.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

class CameraManager;
class HomeIslandControls;
class ItemInstance;
class LandTileMap;
class MonsterInstance;
class PickupObjectManager;
class TouchFollower;
class ZoomMode;

// What the island's objects, the economy, the goals and the scripts ask of the current gameplay
// state. The game mode implements it; the folders below the modes reach it through
// `GameServices::GetGameplayState`, so that none of them includes the modes.
class GameplayState {
public:
    // 0 the home island, 1 and 2 visits.
    virtual int32_t GetKind() const = 0;
    // The active interaction mode's `ModeId`; 0 without one.
    virtual int32_t GetActiveInteractionModeId() const = 0;
    // The reward pickups lying in this state's world.
    virtual PickupObjectManager& GetPickups() = 0;
    // The controller a node follows the finger with.
    virtual TouchFollower* GetTouchFollower() = 0;
    // Told when the state's close-up of a monster ends; none outside the home island.
    virtual ListenerSet<ZoomMode*>* GetZoomExitListeners() = 0;
    virtual LandTileMap& GetLandTiles() = 0;
    // Made once the state has loaded; empty before.
    virtual const std::shared_ptr<CameraManager>& GetCameraManager() const = 0;
    // The item's footprint becomes occupied on the world grid.
    virtual void PlaceItemOnGrid(const boost::intrusive_ptr<ItemInstance>& item) = 0;
    // What the home island offers the screens, goals and tutorial; none elsewhere.
    virtual HomeIslandControls* GetHomeIslandControls() = 0;
    // The monster the home island's close-up shows; none elsewhere.
    virtual MonsterInstance* GetZoomedMonster() const = 0;
    // The monster is picked up and dropped where it stands, so that a habitat there takes it.
    virtual void PlaceMonsterInHabitat(MonsterInstance* monster) = 0;

protected:
    ~GameplayState() = default;
};
