#include "game/GameSceneFixture.h"

#include "game/modes/MainWorldGameMode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MainWorldGameModeTest = gametest::GameSceneFixture;

// The sample island (world.txt): open ground over cells -16 to 15 both ways, 4 x 4 land tiles
// (-2 to 1 both ways).
TEST_F(MainWorldGameModeTest, TheStepsStartTheBatchAndReadTheIslandsGridAndTiles) {
    {
        MainWorldGameMode mode(*game_);
        std::vector<std::string> loads;
        mode.GetLandTiles().SetSceneLoader(
            [&](const std::string& path) -> boost::intrusive_ptr<lumora::scene::ISceneNode> {
                loads.push_back(path);
                return new lumora::scene::CEmptySceneNode(0);
            });
        testsupport::LogCapture log;
        while (!mode.IsLoaded())
            mode.LoadStep();
        const std::vector<std::string> printed = log.textsOf(twf::kStandardOutput);
        EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "GameMode::StaticBatchingInit\n"));
        ASSERT_NE(nullptr, scene_->GetStaticBatchRoot());
        EXPECT_EQ(scene_->getRootSceneNode(), scene_->GetStaticBatchRoot()->getParent());
        EXPECT_EQ(32u * 32u, mode.GetWorldGrid().GetCells().size());
        EXPECT_EQ(16u, mode.GetLandTiles().GetTiles().size());
        // The 2 x 2 starting block (x -1 and 0, z 0 and 1) is open; the other twelve keep their cover,
        // and the six locked tiles beside the block carry a sign (there is no row z = 2).
        EXPECT_EQ(4, mode.GetLandTiles().CountPurchasedTiles());
        int covers = 0;
        int signs = 0;
        for (const LandTile& tile : mode.GetLandTiles().GetTiles()) {
            covers += tile.locked && tile.cover ? 1 : 0;
            signs += tile.locked && tile.sign ? 1 : 0;
        }
        EXPECT_EQ(12, covers);
        EXPECT_EQ(6, signs);
        // Every tile was locked when the covers were built; opening the block one tile at a time
        // put signs on nine tiles, three of which it opened afterwards.
        EXPECT_EQ(16, std::count(loads.begin(), loads.end(), "data/3D/land_tile_cover.bdae"));
        EXPECT_EQ(9, std::count(loads.begin(), loads.end(), "data/3D/land_tile_sign.bdae"));
        EXPECT_EQ(12u + 6u, scene_->GetStaticBatchRoot()->getChildren().size());
        EXPECT_TRUE(IsBatchUpdateRequested());
        EXPECT_TRUE(mode.IsLoaded());
    }
    EXPECT_EQ(nullptr, scene_->GetStaticBatchRoot()) << "the batch goes with the state";
    EXPECT_EQ(0u, scene_->getRootSceneNode()->getChildren().size());
}

} // namespace
