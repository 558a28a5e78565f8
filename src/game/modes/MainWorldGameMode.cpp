#include "game/modes/MainWorldGameMode.h"

#include "core/game/Game.h"

void MainWorldGameMode::LoadStep() {
    if (!worldLoaded_) {
        worldLoaded_ = true;
        if (IsStaticBatchingOn()) StaticBatchingInit();
        ReadWorldGridFile();
    }
    if (IsLoaded()) return;
    // The save only unlocks tiles; the models and the starting tiles follow it.
    if (game_.HasSaveGame()) game_.LoadGame();
    tiles_.OpenHomeIsland();
    SettleLoadedIsland();
    // Saved tiles open without a purchase, which would have asked for the batch.
    if (IsStaticBatchingOn()) UpdateBatch();
    GameMode::LoadStep();
}

void MainWorldGameMode::SaveLandTiles(SaveArchive& archive) const {
    tiles_.Save(archive);
}

void MainWorldGameMode::LoadLandTiles(SaveArchive& archive) {
    tiles_.Load(archive);
}
