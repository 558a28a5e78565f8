#include "game/modes/GameMode.h"

#include "core/game/Game.h"
#include "engine/scene/GameSceneManager.h"
#include "game/modes/InteractionMode.h"
#include "twf/log/Log.h"

bool GameMode::batchUpdateRequested_ = false;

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

void GameMode::UpdateBatch() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::UpdateBatch\n");
    RequestBatchUpdate();
}

void GameMode::StaticBatchingInit() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::StaticBatchingInit\n");
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->InitStaticBatching();
}
