/*
 * Builds an island state's world in small steps, moves it on once a frame and takes it down again.
 * The loading steps return true even when a file, node or service is missing, so loading goes on
 * and later code has to cope with a null worldNode_, light_ or cameraManager_. The world scene has
 * to be loaded before the cameras, since the zoom camera's limits are read from nodes inside it.
 * What the constructor registers the destructor takes back, and one flag tracks the save lock so
 * that it is released once.
 */
#include "game/modes/GameMode.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/objects/SceneNodeChangedEvent.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/IslandLayout.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/WorldEffects.h"
#include "game/data/items/WorldItems.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/InteractionMode.h"
#include "game/modes/MoveMonsterController.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char kWorldGridFile[] = "data/3D/world/world.bin";
constexpr char kWorldSceneFile[] = "data/3D/world/world.bdae";
constexpr int32_t kWorldNodeId = 32;
// The pivot carries no pick bits: a touch on the ground under the camera picks nothing.
constexpr int32_t kPivotNodeId = 0;
const lumora::core::vector3df kWorldLightPosition(-200.0f, 100.0f, -300.0f);
// ResetWorldLight writes the first colour as the light's ambient part and the second as its
// diffuse part.
const lumora::video::SColorf kWorldLightFirstColour(0.851f, 0.922f, 0.996f, 1.0f);
const lumora::video::SColorf kWorldLightSecondColour(0.412f, 0.196f, 0.0f, 1.0f);

// The absolute position of the node under the world named by the text constant; false when there is
// none. The nodes from the world down are brought up to date first, as a frame has not yet drawn them.
bool WorldNodePosition(lumora::scene::ISceneNode& world, ConstantId name, lumora::core::vector3df& position) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> node =
        world.getSceneNodeFromName(ConstantsTable::GetInstance().Get(name).GetString().c_str());
    if (!node) return false;
    // Collects the node and its ancestors up to the scene root. For a node right under the world
    // the list is node, world, root, and the loop below walks it backwards as root, world, node. A
    // parent has to come before its child because the child's absolute transformation is built on
    // the parent's.
    std::vector<lumora::scene::ISceneNode*> chain;
    for (lumora::scene::ISceneNode* above = node.get(); above; above = above->getParent())
        chain.push_back(above);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->updateAbsoluteTransformation();
    position = node->getAbsolutePosition();
    return true;
}

} // namespace

// The tiles get a null scene when the scene manager is not a GameSceneManager. The mode hands its
// own address to the event subscriptions and the framework's receivers, so the destructor has to
// undo both.
GameMode::GameMode(GameServices& game)
    : game_(game), tiles_(dynamic_cast<GameSceneManager*>(game.GetSceneManager())),
      touchFollow_(game.GetSceneManager()),
      pickups_(std::make_unique<PickupObjectManager>(game.GetSceneManager(), &game.GetEffects())) {
    tiles_.SetEffects(&game.GetEffects());
    subscriptions_.Subscribe<SceneNodeChangedEvent>(
        MakeGameEventDelegate(this, &GameMode::OnSceneNodeChanged));
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kEventPriority, {});
}

GameMode::~GameMode() {
    // The pick dispatcher is a member and dies with the mode, so it must leave the receivers here
    // as well, or the framework would be left with a dangling pointer.
    if (twf::App* app = twf::App::getInstance()) {
        app->getEventManager().removeEventReceiver(this);
        app->getEventManager().removeEventReceiver(&pickDispatcher_);
    }
    subscriptions_.UnsubscribeAll();
    // Still set when the state goes before UnlockAndUploadSave has run; without this the lock
    // would outlive the mode that took it.
    if (holdsSaveLock_) game_.UnlockSave();
    // Dropping the pointers would not be enough: a parent node holds its own reference to a child,
    // so the nodes have to be detached from the scene graph.
    if (worldNode_) worldNode_->remove();
    if (light_) light_->remove();
    if (pivot_) {
        // A glide still under way, or arrived but not yet purged, holds the pivot: both go with the mode.
        pivot_->removeAnimators();
        pivot_->remove();
    }
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->ReleaseStaticBatch();
}

// Undoes PushStateInputLayer. When the top layer contains this receiver, one pop takes the menus'
// and the HUD's receivers along with it. Otherwise another layer lies on top, and a pop would
// remove that one instead.
void GameMode::LeaveInputLayer() {
    GestureManager* gestures = game_.GetGestureManager();
    if (!gestures) return;
    const std::vector<InputReceiver*> top = gestures->GetTopLayer();
    if (std::find(top.begin(), top.end(), this) != top.end())
        gestures->PopInputLayer();
    else
        gestures->RemoveReceiver(this);
}

// Empties the island but leaves worldNode_, light_ and pivot_ in the scene; those go with
// ClearScene or the destructor.
void GameMode::ClearIslandContents() {
    // A holder of the cameras that outlives the state keeps none of the island's nodes alive.
    if (cameraManager_) {
        cameraManager_->SetGameCameraTarget(nullptr);
        cameraManager_->SetZoomCameraTarget(nullptr);
    }
    game_.GetManagers().ClearInstances();
    game_.GetEffects().Clear();
    if (Hud* hud = game_.GetHud()) {
        hud->GetAnims().HideAll();
        hud->GetFloatingTexts().HideAll();
    }
    game_.GetMonsterProps().Clear();
}

// The mode's own pointers keep worldNode_, light_ and pivot_ alive after this, so a non-null
// worldNode_ does not prove that the world is still in the scene.
void GameMode::ClearScene() {
    if (lumora::scene::CSceneManager* scene = game_.GetSceneManager()) scene->clear();
}

void GameMode::OnSceneNodeChanged(SceneNodeChangedEvent* event) {
    lumora::scene::ISceneNode* newNode = event->GetNewNode();
    if (!newNode) return;
    lumora::scene::ISceneNode* oldNode = event->GetOldNode();
    // Read before the old node is removed, since removal cuts the link to its parent.
    lumora::scene::ISceneNode* parent = oldNode ? oldNode->getParent() : nullptr;
    if (!parent) {
        lumora::scene::CSceneManager* scene = game_.GetSceneManager();
        parent = scene ? scene->getRootSceneNode() : nullptr;
    }
    if (parent) parent->addChild(newNode);
    // When both are the same node it has just been added again, and removing it here would take it
    // out of the scene.
    if (oldNode && oldNode != newNode) oldNode->remove();
}

void GameMode::UseSceneForPicking() {
    if (lumora::scene::CSceneManager* scene = game_.GetSceneManager())
        pickDispatcher_.SetCollisionManager(scene->getSceneCollisionManager());
}

void GameMode::LoadIslandScenery() {
    LoadIslandLayout(ConstantsTable::GetInstance().Get(ConstantId::IslandLayoutFile).GetString());
}

void GameMode::LoadIslandLayout(const std::string& path) {
    game_.GetManagers().LoadIslandLayout(path, IslandLayoutServices::FromGame(game_));
}

// The mode keeps no pause flag of its own. The state lives in the game's character updater, and
// the mode's destructor does not reset it.
bool GameMode::IsSimulationPaused() const {
    return game_.GetCharacterUpdater().IsPaused();
}

void GameMode::SetSimulationPaused(bool paused) {
    game_.GetCharacterUpdater().SetPaused(paused);
}

bool GameMode::RegisterCharacters() {
    CharacterUpdater& updater = game_.GetCharacterUpdater();
    // The instances are held by a base type; an entry that is not a MonsterInstance is passed
    // over.
    for (const auto& entry : game_.GetManagers().GetMonsterManager()->instances)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get())) updater.Add(monster);
    return true;
}

void GameMode::PlaceItemOnGrid(const boost::intrusive_ptr<ItemInstance>& item) {
    if (!item || !item->GetTemplate() || !item->GetSceneNodeRef()) return;
    // The footprint is taken from where the model stands at this moment. The grid does not follow
    // the item afterwards, so this has to be called again for a new place.
    MarkFootprint(grid_, *item->GetTemplate(), item->GetSceneNodeRef()->getAbsolutePosition(), item->GetYaw(),
                  true);
}

void GameMode::PlaceMonsterInHabitat(MonsterInstance* monster) {
    constexpr uint32_t kFirstAdultLevel = 2;
    if (!monster || monster->GetEvolutionLevel() < kFirstAdultLevel || !monster->GetSceneNode()) return;
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    // The mover lives for this call and is given this mode's own grid and tiles, so the drop is
    // settled against this island.
    MoveMonsterController mover(scene ? scene->getSceneCollisionManager() : nullptr, &grid_, &tiles_);
    // Copied before PickUp, so the drop uses the monster's original place whatever the pick-up
    // does to its node.
    const lumora::core::vector3df at = monster->GetSceneNode()->getAbsolutePosition();
    mover.PickUp(monster);
    // The slot nearest the monster's own place takes it.
    mover.Drop(GridInteractionController::SnapToCell(at), at);
}

void GameMode::ReadWorldGridFile() {
    twf::FileStream stream(kWorldGridFile, twf::FS_LOCATION_BUNDLE | twf::FILE_MODE_READ);
    // A failed open is logged but does not end the method: the stream still goes to the free
    // LoadWorldGrid. The leading :: is needed there because the member of the same name hides that
    // function.
    if (!stream.isOpened())
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: world grid %s not found\n",
                  kWorldGridFile);
    ::LoadWorldGrid(stream, grid_, tiles_);
    stream.close();
}

// Models come before cells because a footprint is placed from the item's scene node;
// PlaceItemOnGrid, for one, skips an item that has none. The monsters are initialized last, once
// the items are in place.
void GameMode::SettleLoadedIsland() {
    ManagerRegistry& managers = game_.GetManagers();
    const ItemManager& items = *managers.GetItemManager();
    ::LoadItemModels(items, game_.GetSceneLoader(), dynamic_cast<GameSceneManager*>(game_.GetSceneManager()));
    OccupyGridOfItems(items);
    managers.GetMonsterManager()->InitializeInstances();
}

void GameMode::HoldSaveLock() {
    // Repeated calls take one lock in total, which matches the single unlock in
    // UnlockAndUploadSave or the destructor.
    if (holdsSaveLock_) return;
    holdsSaveLock_ = true;
    game_.LockSave();
}

// This base version does all its loading in the first call; later calls return at once, so the
// camera manager is not replaced and the save is not uploaded again.
void GameMode::LoadStep() {
    if (loaded_) return;
    loaded_ = true;
    // The cameras join the scene right after the world.
    MakeCameraManager();
    UnlockAndUploadSave();
}

// A second call replaces the manager, and anyone who kept the earlier shared pointer still holds
// the old one. Without a scene manager cameraManager_ stays as it was.
void GameMode::MakeCameraManager() {
    if (lumora::scene::CSceneManager* scene = game_.GetSceneManager())
        cameraManager_ = std::make_shared<CameraManager>(scene, &game_.GetSceneLoader());
}

bool GameMode::UnlockAndUploadSave() {
    if (holdsSaveLock_) {
        // Cleared so that neither a second call nor the destructor unlocks again. The upload below
        // is posted even when no lock was held.
        holdsSaveLock_ = false;
        game_.UnlockSave();
    }
    PostCommand(uicommand::UploadSaveToCloud{});
    return true;
}

bool GameMode::MuteSoundEffects() {
    if (GameAudio* audio = game_.GetGameAudio()) audio->DisableSoundEffects();
    return true;
}

bool GameMode::RestoreSoundVolume() {
    if (GameAudio* audio = game_.GetGameAudio()) audio->LoadSoundVolume();
    return true;
}

// The cameras move before the audio step because the listener is placed from the active camera.
void GameMode::Update(float seconds) {
    CreditPendingFriendCurrency();
    pickups_->Update(seconds);
    UpdateCameras(seconds);
    AnimatorRegistry::GetInstance().PurgeFinished();
    UpdateAudio(seconds);
}

// Friend currency gathered by social actions reaches the balance on the state's next frame.
void GameMode::CreditPendingFriendCurrency() {
    if (PlayerProfile* profile = game_.GetPlayerProfile()) profile->friendAccount.CreditPending();
}

void GameMode::UpdateCameras(float seconds) {
    if (cameraManager_) cameraManager_->Update(WholeMilliseconds(seconds));
}

// 0.0167 seconds gives 16, and a frame shorter than one millisecond gives 0. Negative time is
// raised to 0 before the cast, since -0.5 seconds would otherwise turn from -500 into a huge
// unsigned number.
uint64_t GameMode::WholeMilliseconds(float seconds) {
    constexpr double kMillisecondsPerSecond = 1000.0;
    const auto milliseconds = static_cast<int64_t>(double(seconds) * kMillisecondsPerSecond);
    return static_cast<uint64_t>(std::max<int64_t>(0, milliseconds));
}

// With no mode entered the result is -1, which callers compare with mode ids without a null check
// of their own.
int32_t GameMode::GetActiveInteractionModeId() const {
    return activeMode_ ? activeMode_->GetId() : -1;
}

bool GameMode::UpdateBatch() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::UpdateBatch\n");
    RequestBatchUpdate();
    return true;
}

bool GameMode::StaticBatchingInit() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "GameMode::StaticBatchingInit\n");
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager())) scene->InitStaticBatching();
    return true;
}

// The second node is looked up after the first is found, so on false the first vector may already
// be written. Callers must use the two vectors only when the result is true.
bool GameMode::GetWorldBounds(lumora::core::vector3df& first, lumora::core::vector3df& second) const {
    return worldNode_ && WorldNodePosition(*worldNode_, ConstantId::WorldBoundsFirstNode, first) &&
           WorldNodePosition(*worldNode_, ConstantId::WorldBoundsSecondNode, second);
}

bool GameMode::HideLoadingScreenStep() {
    HideLoadingScreen();
    return true;
}

bool GameMode::EnableInputStep() {
    if (GestureManager* gestures = game_.GetGestureManager()) gestures->EnableInput();
    return true;
}

bool GameMode::CreateWorldLight() {
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!scene || !scene->getRootSceneNode()) return true;
    // light_ has to be set before ResetWorldLight is called, as that method works on the member
    // and does nothing while it is null.
    light_ = new lumora::scene::CLightSceneNode();
    light_->setName(ConstantsTable::GetInstance().Get(ConstantId::WorldLightNodeName).GetString().c_str());
    ResetWorldLight();
    scene->getRootSceneNode()->addChild(light_);
    return true;
}

void GameMode::ResetWorldLight() {
    auto* light = dynamic_cast<lumora::scene::CLightSceneNode*>(light_.get());
    if (!light) return;
    light->setPosition(kWorldLightPosition);
    light->getLightData().AmbientColor = kWorldLightFirstColour;
    light->getLightData().DiffuseColor = kWorldLightSecondColour;
}

bool GameMode::LoadWorldScene() {
    worldNode_ = LoadColladaScene(game_.GetSceneLoader(), kWorldSceneFile);
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    // A missing model, scene manager or scene root ends in the same log line. The pointer is reset
    // so that GetWorldNode and GetWorldBounds report no world, rather than one that hangs in no
    // scene.
    if (!worldNode_ || !scene || !scene->getRootSceneNode()) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: world scene %s not loaded\n",
                  kWorldSceneFile);
        worldNode_.reset();
        return true;
    }
    worldNode_->setPosition(lumora::core::vector3df(0.0f, 0.0f, 0.0f));
    worldNode_->setID(kWorldNodeId);
    scene->getRootSceneNode()->addChild(worldNode_);
    if (!IsStaticBatchingOn()) return true;
    if (auto* gameScene = dynamic_cast<GameSceneManager*>(scene)) gameScene->AddToStaticBatch(worldNode_);
    return true;
}

// Run this after LoadWorldScene: without the world node GetWorldBounds fails and the zoom camera
// is given no bounds here.
bool GameMode::CreateCameras() {
    MakeCameraManager();
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!cameraManager_ || !scene || !scene->getRootSceneNode()) return true;
    pivot_ = new lumora::scene::CEmptySceneNode(kPivotNodeId);
    const CameraManager::NodePtr& pivot = pivot_;
    pivot->setPosition(lumora::core::vector3df(ConstantFloat(ConstantId::CameraTargetX),
                                               ConstantFloat(ConstantId::CameraTargetY),
                                               ConstantFloat(ConstantId::CameraTargetZ)));
    scene->getRootSceneNode()->addChild(pivot);
    // Both cameras share one pivot, so moving that node moves the target of either.
    cameraManager_->SetGameCameraTarget(pivot);
    cameraManager_->SetZoomCameraTarget(pivot);
    cameraManager_->FollowZoomCamera();
    ZoomCamera* zoom = cameraManager_->GetZoomCamera();
    zoom->SetZoom(ConstantFloat(ConstantId::InitialZoom));
    lumora::core::vector3df first, second;
    // The first node marks the smallest X and largest Z, the second the largest X and smallest Z.
    // With first at X -50, Z 40 and second at X 60, Z -30 the call passes -50, 60, -30, 40.
    if (GetWorldBounds(first, second)) zoom->SetBounds(first.X, second.X, second.Z, first.Z);
    cameraManager_->ActivateZoomCamera();
    // The frame that ends the loading is drawn before the next animation pass: the camera and the new
    // nodes take their places now.
    scene->getRootSceneNode()->refreshAbsolutePosition(true);
    return true;
}

bool GameMode::LoadWorldGrid() {
    ReadWorldGridFile();
    return true;
}

bool GameMode::BindPickingCollision() {
    UseSceneForPicking();
    return true;
}

// The free function needs the leading :: here, or the call would look up this member instead.
bool GameMode::LoadItemModels() {
    ::LoadItemModels(*game_.GetManagers().GetItemManager(), game_.GetSceneLoader(),
                     dynamic_cast<GameSceneManager*>(game_.GetSceneManager()));
    return true;
}

void GameMode::PushStateInputLayer() {
    GestureManager* gestures = game_.GetGestureManager();
    if (!gestures) return;
    // The layer has to exist before the menus and the HUD are added, so that they join this one
    // and not the layer below. LeaveInputLayer is the counterpart.
    gestures->PushInputLayer(this);
    if (MenuManager* menus = game_.GetMenuManager()) gestures->AddReceiver(menus->GetInputReceiver());
    if (Hud* hud = game_.GetHud()) gestures->AddReceiver(hud->GetInputReceiver());
}

void GameMode::ShowLoadingProgress(int32_t percent) {
    LocalizationService* localization = game_.GetLocalizationService();
    SetLoadingScreenDlcName(
        localization ? localization->GetStringByTableName("Menus", "SOCIAL_LOADING").c_str() : "");
    SetLoadingScreenDlcProgress(percent);
}

// Purges the animators and advances the pickups just as Update does, so a frame that ran both
// would move the pickups by twice its time.
void GameMode::UpdateWorldEffects(float seconds) {
    game_.GetEffects().Update(seconds);
    AnimatorRegistry::GetInstance().PurgeFinished();
    game_.GetMonsterProps().Update();
    pickups_->Update(seconds);
}

void GameMode::SetAmbience(int32_t state) {
    if (GameAudio* audio = game_.GetGameAudio()) audio->GetAmbienceMixer().SetState(state);
}

// The old mode exits while it is still the active one, and the new one is already active when its
// Enter runs, so code called from either sees the matching mode. The chosen mode must not be null
// when another is active, as it is entered unchecked.
bool GameMode::SwitchInteractionMode(InteractionMode* chosen) {
    if (chosen == activeMode_) return false;
    if (activeMode_) activeMode_->Exit();
    activeMode_ = chosen;
    activeMode_->Enter();
    return true;
}
