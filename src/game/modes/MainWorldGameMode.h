#pragma once

#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"

// The player's home island.
class MainWorldGameMode : public GameMode {
public:
    explicit MainWorldGameMode(Game& game);
    int32_t GetKind() const override { return 0; }
    // The first step starts the static batch (when the constants switch it on) and reads the island's
    // grid and land tiles; the island is then read from the save, when there is one, and its tile
    // models built and starting tiles opened, before the state counts as loaded.
    void LoadStep() override;

    WorldGrid& GetWorldGrid() { return grid_; }
    LandTileMap& GetLandTiles() { return tiles_; }
    EditModeController& GetEditController() { return editController_; }

private:
    void LoadWorld();

    WorldGrid grid_;
    LandTileMap tiles_;
    EditModeController editController_;
    bool worldLoaded_ = false;
};
