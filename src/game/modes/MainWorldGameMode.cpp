#include "game/modes/MainWorldGameMode.h"

#include "core/game/Game.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "twf/log/Log.h"

namespace {

constexpr char kWorldSceneFile[] = "data/3D/world/world.bdae";
constexpr int32_t kWorldNodeId = 32;

} // namespace

void MainWorldGameMode::LoadStep() {
    if (!worldLoaded_) {
        worldLoaded_ = true;
        if (IsStaticBatchingOn()) StaticBatchingInit();
        LoadWorldScene();
        ReadWorldGridFile();
    }
    if (IsLoaded()) return;
    // The save only unlocks tiles; the models and the starting tiles follow it.
    if (game_.HasSaveGame()) game_.LoadGame();
    tiles_.OpenHomeIsland();
    SettleLoadedIsland();
    // Saved tiles open without a purchase, which would have asked for the batch.
    if (IsStaticBatchingOn()) UpdateBatch();
    GameMode::LoadStep();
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
