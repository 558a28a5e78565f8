#include "game/modes/GameMode.h"

#include "core/game/Game.h"
#include "game/modes/InteractionMode.h"

void GameMode::LoadStep() {
    if (loaded_) return;
    loaded_ = true;
    game_.UnlockSave();
}

int32_t GameMode::GetActiveInteractionModeId() const {
    return activeMode_ ? activeMode_->GetId() : -1;
}
