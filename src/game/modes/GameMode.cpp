#include "game/modes/GameMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/camera/CameraManager.h"
#include "engine/objects/SceneNodeChangedEvent.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/TouchPickDispatcher.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/InteractionMode.h"
#include "game/modes/PickupObjectManager.h"
#include "game/modes/WorldItems.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"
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
      touchFollow_(game.GetSceneManager()),
      pickups_(std::make_unique<PickupObjectManager>(game.GetSceneManager())) {
    subscriptions_.Subscribe<SceneNodeChangedEvent>(
        MakeGameEventDelegate(this, &GameMode::OnSceneNodeChanged));
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kEventPriority, {});
}

GameMode::~GameMode() {
    if (twf::App* app = twf::App::getInstance()) {
        app->getEventManager().removeEventReceiver(this);
        app->getEventManager().removeEventReceiver(&TouchPickDispatcher::GetInstance());
    }
    TouchPickDispatcher::GetInstance().Clear();
    subscriptions_.UnsubscribeAll();
    if (holdsSaveLock_) game_.UnlockSave();
    if (worldNode_) worldNode_->remove();
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->ReleaseStaticBatch();
}

void GameMode::OnSceneNodeChanged(SceneNodeChangedEvent* event) {
    lumora::scene::ISceneNode* newNode = event->GetNewNode();
    if (!newNode) return;
    lumora::scene::ISceneNode* oldNode = event->GetOldNode();
    lumora::scene::ISceneNode* parent = oldNode ? oldNode->getParent() : nullptr;
    if (!parent) {
        lumora::scene::CSceneManager* scene = game_.GetSceneManager();
        parent = scene ? scene->getRootSceneNode() : nullptr;
    }
    if (parent) parent->addChild(newNode);
    if (oldNode && oldNode != newNode) oldNode->remove();
}

void GameMode::UseSceneForPicking() {
    if (lumora::scene::CSceneManager* scene = game_.GetSceneManager())
        TouchPickDispatcher::GetInstance().SetCollisionManager(scene->getSceneCollisionManager());
}

void GameMode::LoadIslandScenery() {
    game_.GetManagers().LoadIslandLayout(
        ConstantsTable::GetInstance().Get(ConstantId::IslandLayoutFile).GetString());
}

bool GameMode::IsSimulationPaused() const {
    return game_.GetCharacterUpdater().IsPaused();
}

void GameMode::SetSimulationPaused(bool paused) {
    game_.GetCharacterUpdater().SetPaused(paused);
}

bool GameMode::RegisterCharacters() {
    CharacterUpdater& updater = game_.GetCharacterUpdater();
    for (const auto& entry : game_.GetManagers().GetMonsterManager()->instances)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get())) updater.Add(monster);
    return true;
}

void GameMode::PlaceItemOnGrid(const boost::intrusive_ptr<ItemInstance>& item) {
    if (!item || !item->GetTemplate() || !item->GetSceneNodeRef()) return;
    MarkFootprint(grid_, *item->GetTemplate(), item->GetSceneNodeRef()->getAbsolutePosition(), item->GetYaw(),
                  true);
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
    if (cameraManager_) cameraManager_->Update(WholeMilliseconds(seconds));
    AnimatorRegistry::GetInstance().PurgeFinished();
    UpdateAudio(seconds);
}

uint64_t GameMode::WholeMilliseconds(float seconds) {
    constexpr double kMillisecondsPerSecond = 1000.0;
    const auto milliseconds = static_cast<int64_t>(double(seconds) * kMillisecondsPerSecond);
    return static_cast<uint64_t>(std::max<int64_t>(0, milliseconds));
}

int32_t GameMode::GetActiveInteractionModeId() const {
    return activeMode_ ? activeMode_->GetId() : -1;
}

bool GameMode::UpdateBatch() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::UpdateBatch\n");
    RequestBatchUpdate();
    return true;
}

bool GameMode::IsStaticBatchingOn() {
    return ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0;
}

bool GameMode::StaticBatchingInit() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::StaticBatchingInit\n");
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->InitStaticBatching();
    return true;
}
