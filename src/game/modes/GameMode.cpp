#include "game/modes/GameMode.h"

#include "core/game/Game.h"
#include "game/modes/InteractionMode.h"

GameMode::~GameMode() {
    if (holdsSaveLock_) game_.UnlockSave();
}

void GameMode::HoldSaveLock() {
    if (holdsSaveLock_) return;
    holdsSaveLock_ = true;
    game_.LockSave();
}

void GameMode::LoadStep() {
    if (loaded_) return;
    loaded_ = true;
    if (!holdsSaveLock_) return;
    holdsSaveLock_ = false;
    game_.UnlockSave();
}

int32_t GameMode::GetActiveInteractionModeId() const {
    return activeMode_ ? activeMode_->GetId() : -1;
}
