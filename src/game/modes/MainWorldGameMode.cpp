#include "game/modes/MainWorldGameMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/modes/WorldItems.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"

#include <vector>

namespace {

constexpr char kWorldSceneFile[] = "data/3D/world/world.bdae";
constexpr int32_t kWorldNodeId = 32;
constexpr int32_t kPivotNodeId = -1;

// The absolute position of the node under the world named by the text constant; false when there is
// none. The nodes from the world down are brought up to date first, as a frame has not yet drawn them.
bool WorldNodePosition(lumora::scene::ISceneNode& world, ConstantId name, lumora::core::vector3df& position) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> node =
        world.getSceneNodeFromName(ConstantsTable::GetInstance().Get(name).GetString().c_str());
    if (!node) return false;
    std::vector<lumora::scene::ISceneNode*> chain;
    for (lumora::scene::ISceneNode* above = node.get(); above; above = above->getParent())
        chain.push_back(above);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->updateAbsoluteTransformation();
    position = node->getAbsolutePosition();
    return true;
}

} // namespace

MainWorldGameMode::~MainWorldGameMode() {
    if (GestureManager* gestures = game_.GetGestureManager()) gestures->RemoveReceiver(this);
    if (pivot_) pivot_->remove();
}

void MainWorldGameMode::Update(float seconds) {
    GameMode::Update(seconds);
    if (IsLoaded()) game_.GetManagers().GetItemManager()->UpdateProduction(seconds);
}

void MainWorldGameMode::LoadStep() {
    if (!worldLoaded_) {
        worldLoaded_ = true;
        if (IsStaticBatchingOn()) StaticBatchingInit();
        UseSceneForPicking();
        LoadWorldScene();
        ReadWorldGridFile();
    }
    if (IsLoaded()) return;
    // The save only unlocks tiles; the models and the starting tiles follow it. The island's scenery
    // comes with every load, the starting items only with a new game.
    const bool savedGame = game_.HasSaveGame();
    if (savedGame) game_.LoadGame();
    LoadIslandScenery();
    if (!savedGame)
        game_.GetManagers().LoadIslandLayout(
            ConstantsTable::GetInstance().Get(ConstantId::NewIslandLayoutFile).GetString());
    tiles_.OpenHomeIsland();
    SettleLoadedIsland();
    RegisterCharacters();
    // Saved tiles open without a purchase, which would have asked for the batch.
    if (IsStaticBatchingOn()) UpdateBatch();
    GameMode::LoadStep();
    SetUpIslandCamera();
    PushInputLayer();
}

void MainWorldGameMode::SaveLandTiles(SaveArchive& archive) const {
    tiles_.Save(archive);
}

void MainWorldGameMode::LoadLandTiles(SaveArchive& archive) {
    tiles_.Load(archive);
}

void MainWorldGameMode::LoadWorldScene() {
    worldNode_ = LoadColladaScene(game_.GetSceneLoader(), kWorldSceneFile);
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!worldNode_ || !scene || !scene->getRootSceneNode()) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: world scene %s not loaded\n",
                  kWorldSceneFile);
        worldNode_.reset();
        return;
    }
    worldNode_->setPosition(lumora::core::vector3df(0.0f, 0.0f, 0.0f));
    worldNode_->setID(kWorldNodeId);
    scene->getRootSceneNode()->addChild(worldNode_);
    if (!IsStaticBatchingOn()) return;
    if (auto* gameScene = dynamic_cast<GameSceneManager*>(scene)) gameScene->AddToStaticBatch(worldNode_);
}

void MainWorldGameMode::SetUpIslandCamera() {
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!cameraManager_ || !scene || !scene->getRootSceneNode()) return;
    pivot_ = new lumora::scene::CEmptySceneNode(kPivotNodeId);
    const CameraManager::NodePtr& pivot = pivot_;
    pivot->setPosition(lumora::core::vector3df(ConstantFloat(ConstantId::CameraTargetX),
                                               ConstantFloat(ConstantId::CameraTargetY),
                                               ConstantFloat(ConstantId::CameraTargetZ)));
    scene->getRootSceneNode()->addChild(pivot);
    cameraManager_->SetGameCameraTarget(pivot);
    cameraManager_->SetZoomCameraTarget(pivot);
    cameraManager_->FollowZoomCamera();
    ZoomCamera* zoom = cameraManager_->GetZoomCamera();
    zoom->SetZoom(ConstantFloat(ConstantId::InitialZoom));
    lumora::core::vector3df first, second;
    if (worldNode_ && WorldNodePosition(*worldNode_, ConstantId::WorldBoundsFirstNode, first) &&
        WorldNodePosition(*worldNode_, ConstantId::WorldBoundsSecondNode, second))
        zoom->SetBounds(first.X, second.X, second.Z, first.Z);
    cameraManager_->ActivateZoomCamera();
    // The frame that ends the loading is drawn before the next animation pass: the camera and the new
    // nodes take their places now.
    scene->getRootSceneNode()->refreshAbsolutePosition(true);
}

void MainWorldGameMode::PushInputLayer() {
    GestureManager* gestures = game_.GetGestureManager();
    if (!gestures) return;
    gestures->PushInputLayer(this);
    if (MenuManager* menus = game_.GetMenuManager()) gestures->AddReceiver(menus->GetInputReceiver());
    if (Hud* hud = game_.GetHud()) gestures->AddReceiver(hud->GetInputReceiver());
    // Balances the disable of the switch to this state.
    gestures->EnableInput();
}

void MainWorldGameMode::DrawScene() {
    if (!IsLoaded() || tilePointsLogged_) return;
    tilePointsLogged_ = true;
    tiles_.LogScreenPoints();
    LogItemScreenPoints(*game_.GetManagers().GetItemManager());
}

int32_t MainWorldGameMode::OnInput(twf::CoreEvent* record) {
    if (!record || !cameraManager_) return 0;
    switch (record->type) {
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED:
        if (!static_cast<const TouchGesture*>(record)->dragging) return 0;
        return cameraManager_->OnInput(record);
    case twf::IET_TOUCHPAD_PINCH:
    case twf::IET_KEY_PRESSED:
    case twf::IET_KEY_RELEASED:
        return cameraManager_->OnInput(record);
    default:
        return 0;
    }
}
