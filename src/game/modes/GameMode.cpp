#include "game/modes/GameMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/camera/CameraManager.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/InteractionMode.h"
#include "game/modes/PickupObjectManager.h"
#include "game/modes/WorldItems.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kWorldGridFile[] = "data/3D/world/world.bin";

} // namespace

bool GameMode::batchUpdateRequested_ = false;

GameMode::GameMode(GameServices& game)
    : game_(game), tiles_(dynamic_cast<GameSceneManager*>(game.GetSceneManager())),
      pickups_(std::make_unique<PickupObjectManager>(game.GetSceneManager())) {}

GameMode::~GameMode() {
    if (holdsSaveLock_) game_.UnlockSave();
    if (worldNode_) worldNode_->remove();
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->ReleaseStaticBatch();
}

void GameMode::ReadWorldGridFile() {
    twf::FileStream stream(kWorldGridFile, twf::FS_LOCATION_BUNDLE | twf::FILE_MODE_READ);
    if (!stream.isOpened())
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: world grid %s not found\n",
                  kWorldGridFile);
    LoadWorldGrid(stream, grid_, tiles_);
    stream.close();
}

void GameMode::SettleLoadedIsland() {
    ManagerRegistry& managers = game_.GetManagers();
    const ItemManager& items = *managers.GetItemManager();
    LoadItemModels(items, game_.GetSceneLoader(), dynamic_cast<GameSceneManager*>(game_.GetSceneManager()));
    OccupyGridOfItems(items);
    managers.GetMonsterManager()->InitializeInstances();
}

void GameMode::HoldSaveLock() {
    if (holdsSaveLock_) return;
    holdsSaveLock_ = true;
    game_.LockSave();
}

void GameMode::LoadStep() {
    if (loaded_) return;
    loaded_ = true;
    // The cameras join the scene right after the world.
    if (lumora::scene::CSceneManager* scene = game_.GetSceneManager())
        cameraManager_ = std::make_shared<CameraManager>(scene, &game_.GetSceneLoader());
    if (!holdsSaveLock_) return;
    holdsSaveLock_ = false;
    game_.UnlockSave();
}

// Friend currency gathered by social actions reaches the balance on the state's next frame.
void GameMode::Update(float seconds) {
    playedSeconds_ += seconds;
    if (PlayerProfile* profile = game_.GetPlayerProfile()) profile->friendAccount.CreditPending();
    pickups_->Update(seconds);
    if (cameraManager_) {
        constexpr float kMillisecondsPerSecond = 1000.0f;
        const float milliseconds = std::max(0.0f, std::round(seconds * kMillisecondsPerSecond));
        cameraManager_->Update(static_cast<uint64_t>(milliseconds));
    }
    AnimatorRegistry::GetInstance().PurgeFinished();
    UpdateAudio(seconds);
}

int32_t GameMode::GetActiveInteractionModeId() const {
    return activeMode_ ? activeMode_->GetId() : -1;
}

void GameMode::UpdateBatch() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::UpdateBatch\n");
    RequestBatchUpdate();
}

bool GameMode::IsStaticBatchingOn() {
    return ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0;
}

void GameMode::StaticBatchingInit() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::StaticBatchingInit\n");
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->InitStaticBatching();
}
