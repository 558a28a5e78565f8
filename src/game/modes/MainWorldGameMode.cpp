#include "game/modes/MainWorldGameMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"

void MainWorldGameMode::LoadStep() {
    if (!worldLoaded_) {
        worldLoaded_ = true;
        if (ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0) StaticBatchingInit();
        ReadWorldGridFile();
    }
    if (IsLoaded()) return;
    // The save only unlocks tiles; the models and the starting tiles follow it.
    if (game_.HasSaveGame()) game_.LoadGame();
    tiles_.OpenHomeIsland();
    GameMode::LoadStep();
}

void MainWorldGameMode::SaveLandTiles(SaveArchive& archive) const {
    tiles_.Save(archive);
}

void MainWorldGameMode::LoadLandTiles(SaveArchive& archive) {
    tiles_.Load(archive);
}
