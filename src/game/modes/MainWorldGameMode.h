#pragma once

#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"

class SaveArchive;

// The player's home island.
class MainWorldGameMode : public GameMode {
public:
    explicit MainWorldGameMode(Game& game) : GameMode(game) {}
    int32_t GetKind() const override { return 0; }
    // The first step starts the static batch (when the constants switch it on), loads the island's
    // scene and reads its grid and land tiles; the island is then read from the save, when there is one, its
    // tile models built, the starting tiles opened and the batch build asked for, before the state counts as
    // loaded.
    void LoadStep() override;

    // The bought land tiles in stream 1 of the player's save (the stream is selected here).
    void SaveLandTiles(SaveArchive& archive) const;
    void LoadLandTiles(SaveArchive& archive);

    EditModeController& GetEditController() { return editController_; }

    // The island's model under the scene root with its id, and in the static batch when batching is
    // on; a model that does not load is logged and the island stays without it.
    void LoadWorldScene();

private:
    EditModeController editController_;
    bool worldLoaded_ = false;
};
