#include "game/modes/MainWorldGameMode.h"

#include "core/game/Game.h"

void MainWorldGameMode::LoadStep() {
    if (!IsLoaded() && game_.HasSaveGame()) game_.LoadGame();
    GameMode::LoadStep();
}
