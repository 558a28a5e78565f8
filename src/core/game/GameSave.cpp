// The save lock and the save requests. Nothing is saved while the lock is held: from construction to
// the last loading step, during the tutorial and while a new gameplay state loads.
#include "core/game/Game.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/save/SaveArchive.h"

#include <ctime>

void Game::LockSave() {
    if (saveLock <= 0) --saveLock;
}

bool Game::UnlockSave() {
    if (saveLock < 0) ++saveLock;
    return true;
}

// Deferred requests are merged into one save written by the frame once the delay has passed. There is
// no archive format yet, so a save only records when it happened.
void Game::SaveGame(bool now, bool upload) {
    if (saveLock != 0) return;
    if (!now) {
        ++pendingSaves;
        return;
    }
    pendingSaves = 0;
    lastSaveTime = std::time(nullptr);
}

void Game::CheckSaveGame() {
    Log("Loading save file");
    SaveArchive archive(false);
    hasSaveGame = CloudSaveGlue::GetInstance().Load(archive, false);
}

// Without an archive format no saved options can be read.
bool Game::ReadSavedOptions(GameOptions&) {
    return false;
}
