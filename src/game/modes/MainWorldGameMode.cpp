#include "game/modes/MainWorldGameMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "engine/scene/GameSceneManager.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

namespace {

constexpr char kWorldGridFile[] = "data/3D/world/world.bin";

} // namespace

MainWorldGameMode::MainWorldGameMode(Game& game)
    : GameMode(game), tiles_(dynamic_cast<GameSceneManager*>(game.GetSceneManager())) {}

void MainWorldGameMode::LoadStep() {
    if (!worldLoaded_) {
        worldLoaded_ = true;
        if (ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0) StaticBatchingInit();
        LoadWorld();
    }
    if (IsLoaded()) return;
    if (game_.HasSaveGame()) game_.LoadGame();
    tiles_.OpenHomeIsland();
    GameMode::LoadStep();
}

void MainWorldGameMode::LoadWorld() {
    // A missing file leaves the island without a grid; LoadWorldGrid reads nothing from it.
    twf::FileStream stream(kWorldGridFile, twf::FS_LOCATION_BUNDLE | twf::FILE_MODE_READ);
    LoadWorldGrid(stream, grid_, tiles_);
    stream.close();
}
