// The sample data's island models, as the build writes them, carry the nodes the sample constants
// name: the world's bounds, the habitat's two monster slots, the lottery bell's anchor and touch box,
// and the edit mode's four cell markers load.
#include "support/game/SampleModelsFixture.h"

#include <gtest/gtest.h>

namespace {

using SampleIslandModelsTest = gametest::SampleModelsTest;

TEST_F(SampleIslandModelsTest, TheWorldHasItsBoundsAndTheHabitatItsTwoSlots) {
    const SceneRootPtr world = Load("data/3D/world/world.bdae");
    EXPECT_TRUE(HasNode(world, constants_[258]));
    EXPECT_TRUE(HasNode(world, constants_[259]));
    const SceneRootPtr habitat = Load("data/3D/items/hut/hut.bdae");
    EXPECT_TRUE(HasNode(habitat, constants_[116]));
    EXPECT_TRUE(HasNode(habitat, constants_[117]));
    EXPECT_NE(constants_[116], constants_[117]);
}

TEST_F(SampleIslandModelsTest, TheLotteryScenesAndTheCellMarkersLoad) {
    EXPECT_TRUE(HasNode(Load(constants_[402]), "lottery_boat_root"));
    const SceneRootPtr bell = Load(constants_[403]);
    EXPECT_TRUE(HasNode(bell, "bell_root"));
    EXPECT_TRUE(HasNode(bell, "bbox"));
    for (const int marker : {171, 172, 173, 174}) {
        const SceneRootPtr model = Load(constants_[marker]);
        ASSERT_TRUE(model) << marker;
        EXPECT_FALSE(model->getChildren().empty()) << marker;
    }
}

} // namespace
