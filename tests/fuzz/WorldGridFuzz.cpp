// World grid files: nest spots, open ground and land tiles read into a grid and a tile map.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"
#include "support/game/ConstantsScope.h"
#include "twf/fs/FileStream.h"

namespace {

constexpr int32_t kTileSize = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gametest::ConstantsScope constants(ConstantId::StaticBatching);
    constants.setInt(ConstantId::LandTileSize, kTileSize);
    const std::string path = fuzzsupport::bundleFile("world.bin", fuzzsupport::inputText(data, size));
    twf::FileStream stream(path.c_str(), twf::FILE_MODE_READ);
    WorldGrid grid;
    LandTileMap tiles(nullptr);
    LoadWorldGrid(stream, grid, tiles);
    tiles.CountPurchasedTiles();
    return 0;
}
