#pragma once

#include "core/events/EventSubscriptions.h"
#include "core/events/ListenerSet.h"
#include "core/input/InputReceiver.h"
#include "game/data/GameplayState.h"
#include "game/data/TouchPickDispatcher.h"
#include "game/data/world/LandTileMap.h"
#include "game/data/world/StaticBatch.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/TouchFollowController.h"
#include "game/scripting/PendingTasks.h"

#include <cstdint>
#include <memory>

class CameraManager;
class GameServices;
class HomeIslandControls;
class InteractionMode;
class ItemInstance;
class MonsterInstance;
class PickupObjectManager;
class SceneNodeChangedEvent;
class ZoomMode;

// A gameplay state of the Game: the home island or a visit. It loads over several frames and owns the
// interaction modes it switches between, the island's world grid and land tiles and its touch-follow
// controller. It receives every framework event after the menus and the HUD, and input from the layer
// its loader pushes.
class GameMode : public twf::EventReceiver, public InputReceiver, public GameplayState {
public:
    // Among the framework's receivers, after those of the menus and the HUD.
    static constexpr int32_t kEventPriority = 200;

    explicit GameMode(GameServices& game);
    // A state destroyed before it finished loading gives back the save lock it holds; the scene's
    // static batch goes with the state, and the state leaves the framework's receivers.
    ~GameMode() override;
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    bool onEvent(twf::CoreEvent& event) override { return OnEvent(event); }
    // Framework events; none is consumed here.
    virtual bool OnEvent(twf::CoreEvent&) { return false; }
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent*) override { return 0; }

    // Takes a save lock that the state gives back once loaded.
    void HoldSaveLock();
    // One step of loading the state; the last one gives back the save lock.
    virtual void LoadStep();
    virtual bool IsLoaded() const { return loaded_; }
    // Moves the state's cameras on (in whole milliseconds, the fraction cut off), then takes the
    // animators that reached their goal off their nodes.
    virtual void Update(float seconds);
    // The cameras' step: the frame's seconds in whole milliseconds, the fraction cut off.
    static uint64_t WholeMilliseconds(float seconds);
    virtual void DrawScene() {}
    virtual void DrawOverlay() {}
    int32_t GetKind() const override = 0;
    // The reward pickups lying in this state's world; they go with the state.
    PickupObjectManager& GetPickups() override { return *pickups_; }
    // The controller a node follows the finger with.
    TouchFollower* GetTouchFollower() override { return &touchFollow_; }

    // The game's character updater holds or runs the characters.
    bool IsSimulationPaused() const;
    void SetSimulationPaused(bool paused);
    InteractionMode* GetActiveInteractionMode() const { return activeMode_; }

    // Loading steps, each done in one call (true).
    // Logs and asks for a rebuild of the static batch.
    bool UpdateBatch();
    // Logs and starts the static batch root of the scene.
    bool StaticBatchingInit();
    // Every monster of the monster manager, in id order, joins the game's character updater.
    bool RegisterCharacters();
    // Sound effects off while the state loads, then back at the player's volume.
    bool MuteSoundEffects();
    bool RestoreSoundVolume();
    // Gives back the save lock the state took while loading, then sends the save to the cloud.
    bool UnlockAndUploadSave();
    // The island's light under the scene root, named by constants entry 22.
    bool CreateWorldLight();
    // The island's light back at its place with its colours, after a mode moved it.
    void ResetWorldLight();
    // The island's model under the scene root with its id, and in the static batch when batching is
    // on; a model that does not load is logged and the island stays without it.
    bool LoadWorldScene();
    // The camera manager; the zoom camera follows a pivot on the ground, zoomed as the constants say
    // and panned within the world's bounds nodes.
    bool CreateCameras();
    // A missing or short grid file is logged; the island goes on with what was read.
    bool LoadWorldGrid();
    bool BindPickingCollision();
    // The models of the items whose template has a category.
    bool LoadItemModels();
    bool HideLoadingScreenStep();
    bool EnableInputStep();

    // The monster (from evolution level 2) is picked up and dropped where it stands, so that a
    // habitat there takes it.
    void PlaceMonsterInHabitat(MonsterInstance* monster) override;
    // The monster the home island's close-up shows; none elsewhere.
    MonsterInstance* GetZoomedMonster() const override { return nullptr; }
    // What the home island offers the screens, goals and tutorial; none elsewhere.
    HomeIslandControls* GetHomeIslandControls() override { return nullptr; }
    virtual const HomeIslandControls* GetHomeIslandControls() const { return nullptr; }
    // Told when the state's close-up of a monster ends; none outside the home island.
    ListenerSet<ZoomMode*>* GetZoomExitListeners() override { return nullptr; }
    // The HUD switched between its edit and care looks; the state follows with its mode.
    virtual void OnEditModeSwitch(bool) {}

    // The item's footprint at its model's position and heading becomes occupied on the world grid.
    // Nothing for an item without template or model.
    void PlaceItemOnGrid(const boost::intrusive_ptr<ItemInstance>& item) override;
    int32_t GetActiveInteractionModeId() const override;
    // Made once the state has loaded, over the game's scene; empty before.
    const std::shared_ptr<CameraManager>& GetCameraManager() const override { return cameraManager_; }
    // What the state waits on; the finished ones go each frame before the script's update.
    PendingTaskList& GetPendingTasks() { return pendingTasks_; }

    // The island's scene; null until loaded or when its model did not load.
    lumora::scene::ISceneNode* GetWorldNode() const { return worldNode_.get(); }
    // The positions of the world's two bounds nodes, the world brought up to date first; false when
    // either is missing.
    bool GetWorldBounds(lumora::core::vector3df& first, lumora::core::vector3df& second) const;
    WorldGrid& GetWorldGrid() { return grid_; }
    LandTileMap& GetLandTiles() override { return tiles_; }
    TouchFollowController& GetTouchFollow() { return touchFollow_; }
    // Picks in the state's scene once it is bound; goes with the state.
    TouchPickDispatcher& GetPickDispatcher() { return pickDispatcher_; }

protected:
    // The camera manager over the game's scene.
    void MakeCameraManager();
    // The touch pick dispatcher picks in this state's scene.
    void UseSceneForPicking();
    // The layout file of the island's scenery (constants entry 21).
    void LoadIslandScenery();
    // The layout file's items and static decors, through the game's loader, scene and effects.
    void LoadIslandLayout(const std::string& path);
    // The island's world grid file into the grid and the land tiles (added locked); a missing file
    // leaves both empty.
    void ReadWorldGridFile();
    // After an island's instances are read: the items get their models and occupy their cells, and
    // the monsters take back their saved behaviours.
    void SettleLoadedIsland();
    // The music, then the listener and the world objects' sounds.
    void UpdateAudio(float seconds);
    void UpdateMusic(float seconds);
    // The listener at the active camera (over its target in the home island's care and edit modes),
    // then the world objects' loops; a visit sets its ambience once.
    void UpdateListenerAndWorldSounds();
    void UpdateCameras(float seconds);
    void CreditPendingFriendCurrency();
    // A new input layer with the state's receiver, then the menus' and the HUD's.
    void PushStateInputLayer();
    // The loading screen's download panel: "SOCIAL_LOADING" of the table "Menus" and the percentage.
    void ShowLoadingProgress(int32_t percent);
    // The state's input layer goes (a layer pushed over it since stays), or its receiver alone.
    void LeaveInputLayer();
    // The cameras' targets, the island's instances, effects, props and the HUD's animations and
    // floating texts go with the state, so that the next state shows none of them.
    void ClearIslandContents();
    // Every node under the scene's root goes.
    void ClearScene();
    // A paused island keeps these still: effects, finished animators, props and pickups.
    void UpdateWorldEffects(float seconds);
    void SetAmbience(int32_t state);
    // The active mode is left and the new one entered; false when it is already the active one.
    bool SwitchInteractionMode(InteractionMode* chosen);

    GameServices& game_;
    InteractionMode* activeMode_ = nullptr;
    std::shared_ptr<CameraManager> cameraManager_;
    WorldGrid grid_;
    LandTileMap tiles_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> worldNode_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> pivot_; // the ground point the island camera follows
    boost::intrusive_ptr<lumora::scene::ISceneNode> light_;
    PendingTaskList pendingTasks_;

private:
    // A game object's new node takes the old one's place in the scene graph, or goes under the root.
    void OnSceneNodeChanged(SceneNodeChangedEvent* event);

    TouchFollowController touchFollow_;
    TouchPickDispatcher pickDispatcher_;
    EventSubscriptions subscriptions_;
    std::unique_ptr<PickupObjectManager> pickups_;
    bool loaded_ = false;
    bool holdsSaveLock_ = false;
    bool visitAmbienceSet_ = false;
};

// The home island's controls of the state, or null for another state or none.
inline HomeIslandControls* HomeIslandControlsOf(GameMode* mode) {
    return mode ? mode->GetHomeIslandControls() : nullptr;
}
inline const HomeIslandControls* HomeIslandControlsOf(const GameMode* mode) {
    return mode ? mode->GetHomeIslandControls() : nullptr;
}
