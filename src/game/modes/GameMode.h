#pragma once

#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"

#include <cstdint>
#include <memory>

class CameraManager;
class GameServices;
class InteractionMode;
class PickupObjectManager;
class TouchFollower;

// A gameplay state of the Game: the home island or a visit. It loads over several frames and owns the
// interaction modes it switches between, and the island's world grid and land tiles.
class GameMode {
public:
    explicit GameMode(GameServices& game);
    // A state destroyed before it finished loading gives back the save lock it holds; the scene's
    // static batch goes with the state.
    virtual ~GameMode();
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    // Takes a save lock that the state gives back once loaded.
    void HoldSaveLock();
    // One step of loading the state; the last one gives back the save lock.
    virtual void LoadStep();
    virtual bool IsLoaded() const { return loaded_; }
    // Moves the state's cameras on, then takes the animators that reached their goal off their nodes.
    virtual void Update(float seconds);
    virtual void DrawScene() {}
    virtual void DrawOverlay() {}
    virtual int32_t GetKind() const = 0;
    // The reward pickups lying in this state's world; they go with the state.
    PickupObjectManager& GetPickups() { return *pickups_; }
    // The controller a node follows the finger with; none until a state has one.
    virtual TouchFollower* GetTouchFollower() { return nullptr; }

    bool IsCharacterUpdatePaused() const { return characterUpdatePaused_; }
    void SetCharacterUpdatePaused(bool paused) { characterUpdatePaused_ = paused; }
    InteractionMode* GetActiveInteractionMode() const { return activeMode_; }

    // Logs and asks for a rebuild of the static batch.
    void UpdateBatch();
    // Logs and starts the static batch root of the scene.
    void StaticBatchingInit();
    // The constants' switch of static batching.
    static bool IsStaticBatchingOn();
    // The process-wide rebuild request: however many arrive, the next rendered frame rebuilds once.
    static void RequestBatchUpdate() { batchUpdateRequested_ = true; }
    static bool IsBatchUpdateRequested() { return batchUpdateRequested_; }
    static void ClearBatchUpdateRequest() { batchUpdateRequested_ = false; }
    int32_t GetActiveInteractionModeId() const;
    // Made once the state has loaded, over the game's scene; empty before.
    const std::shared_ptr<CameraManager>& GetCameraManager() const { return cameraManager_; }

    // The island's scene; null until loaded or when its model did not load.
    lumora::scene::ISceneNode* GetWorldNode() const { return worldNode_.get(); }
    WorldGrid& GetWorldGrid() { return grid_; }
    LandTileMap& GetLandTiles() { return tiles_; }

protected:
    // The island's world grid file into the grid and the land tiles (added locked); a missing file
    // leaves both empty.
    void ReadWorldGridFile();
    // After an island's instances are read: the items get their models and occupy their cells, and
    // the monsters take back their saved behaviours.
    void SettleLoadedIsland();
    // The listener at the active camera, the world objects' loops, the music and the ambience state of
    // the current interaction mode.
    void UpdateAudio(float seconds);

    GameServices& game_;
    InteractionMode* activeMode_ = nullptr;
    std::shared_ptr<CameraManager> cameraManager_;
    WorldGrid grid_;
    LandTileMap tiles_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> worldNode_;

private:
    std::unique_ptr<PickupObjectManager> pickups_;
    bool loaded_ = false;
    bool holdsSaveLock_ = false;
    bool characterUpdatePaused_ = false;
    int32_t ambienceState_ = -1; // the state last given to the ambience
    float playedSeconds_ = 0.0f;
    static bool batchUpdateRequested_;
};
