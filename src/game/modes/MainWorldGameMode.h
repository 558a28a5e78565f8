#pragma once

#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"

class SaveArchive;

// The player's home island. On its input layer it hands drags, pinches and keys to its cameras.
class MainWorldGameMode : public GameMode {
public:
    explicit MainWorldGameMode(GameServices& game) : GameMode(game) {}
    // Takes its receiver off the gesture manager's layers.
    ~MainWorldGameMode() override;
    int32_t GetKind() const override { return 0; }
    // The first step starts the static batch (when the constants switch it on), loads the island's
    // scene and reads its grid and land tiles; the island is then read from the save, when there is one, its
    // tile models built, the starting tiles opened and the batch build asked for, before the state counts as
    // loaded.
    void LoadStep() override;
    // The state's frame, then the coin makers' production once the island is loaded.
    void Update(float seconds) override;

    // The bought land tiles in stream 1 of the player's save (the stream is selected here).
    void SaveLandTiles(SaveArchive& archive) const;
    void LoadLandTiles(SaveArchive& archive);

    EditModeController& GetEditController() { return editController_; }

    // The island's model under the scene root with its id, and in the static batch when batching is
    // on; a model that does not load is logged and the island stays without it.
    void LoadWorldScene();

    // After the loaded island's first frame, the screen points of its tile covers and signs and of its
    // items are logged at trace level, so that a picture of the island can be checked against its scene.
    void DrawScene() override;

    // Dragging touches, pinches and keys go to the camera manager; taps and other records do not.
    int32_t OnInput(twf::CoreEvent* record) override;

private:
    // The zoom camera follows a pivot on the ground, zoomed as the constants say and panned within
    // the world's bounds nodes, and is the active one.
    void SetUpIslandCamera();
    // The state's layer of input, with the menus' and the HUD's receivers; input is on again.
    void PushInputLayer();

    EditModeController editController_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> pivot_; // the ground point the island camera follows
    bool worldLoaded_ = false;
    bool tilePointsLogged_ = false;
};
