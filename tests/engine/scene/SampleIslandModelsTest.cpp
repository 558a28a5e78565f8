// The sample data's island models, as the build writes them, carry the nodes the sample constants
// name: the world's bounds, the habitat's two monster slots, the lottery bell's anchor and touch box,
// and the edit mode's four cell markers load; the world's static meshes are left to the static batch.
#include "engine/scene/GameSceneManager.h"
#include "support/game/SampleModelsFixture.h"

#include "lumora/scene/SceneNodeTypes.h"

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

// After a rebuild the batch alone draws the world's meshes; the bounds stay where the camera finds them.
TEST_F(SampleIslandModelsTest, TheStaticBatchTakesOverTheWorldsMeshes) {
    const SceneRootPtr world = Load("data/3D/world/world.bdae");
    ASSERT_TRUE(world);
    const boost::intrusive_ptr<GameSceneManager> scene =
        new GameSceneManager(device_->getVideoDriver(), nullptr, new lumora::scene::CSceneGraphCuller());
    scene->getRootSceneNode()->addChild(world);
    ASSERT_TRUE(scene->InitStaticBatching());
    scene->AddToStaticBatch(world);
    ASSERT_TRUE(scene->UpdateStaticBatch());
    int meshes = 0;
    std::vector<const lumora::scene::ISceneNode*> pending{world.get()};
    while (!pending.empty()) {
        const lumora::scene::ISceneNode* node = pending.back();
        pending.pop_back();
        for (const lumora::scene::ISceneNode& child : node->getChildren())
            pending.push_back(&child);
        if (node->getType() != lumora::scene::ESNT_DATABASE_MESH) continue;
        ++meshes;
        EXPECT_FALSE(node->isEffectivelyVisible()) << node->getName();
    }
    EXPECT_EQ(3, meshes); // the ground, the beach and the sea
    EXPECT_TRUE(HasNode(world, constants_[258]));
    scene->ReleaseStaticBatch();
    scene->getRootSceneNode()->removeAll();
}

} // namespace
