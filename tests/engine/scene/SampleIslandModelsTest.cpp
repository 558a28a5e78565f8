// The sample data's island models, as the build writes them, carry the nodes the sample constants
// name: the world's bounds, the habitat's two monster slots, the lottery bell's anchor and touch box,
// and the edit mode's four cell markers load; the world's and the land tiles' static meshes are left to
// the static batch.
#include "engine/scene/GameSceneManager.h"
#include "support/game/SampleModelsFixture.h"

#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <vector>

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

struct StaticModel {
    const char* path;
    int meshes;
};

// The island (the ground, the beach and the sea), a land tile's cover and its sign (the board and the
// post).
const StaticModel kStaticModels[] = {
    {"data/3D/world/world.bdae", 3},
    {"data/3D/land_tile_cover.bdae", 1},
    {"data/3D/land_tile_sign.bdae", 2},
};

// After a rebuild the batch alone draws each batched model's meshes; the world's bounds stay where the
// camera finds them.
TEST_F(SampleIslandModelsTest, TheStaticBatchTakesOverTheStaticModelsMeshes) {
    const boost::intrusive_ptr<GameSceneManager> scene =
        new GameSceneManager(device_->getVideoDriver(), nullptr, new lumora::scene::CSceneGraphCuller());
    ASSERT_TRUE(scene->InitStaticBatching());
    std::vector<SceneRootPtr> models;
    for (const StaticModel& model : kStaticModels) {
        models.push_back(Load(model.path));
        ASSERT_TRUE(models.back()) << model.path;
        scene->getRootSceneNode()->addChild(models.back());
        scene->AddToStaticBatch(models.back());
    }
    ASSERT_TRUE(scene->UpdateStaticBatch());
    for (size_t m = 0; m < models.size(); ++m) {
        SCOPED_TRACE(kStaticModels[m].path);
        EXPECT_TRUE(models[m]->isEffectivelyVisible());
        int meshes = 0;
        std::vector<const lumora::scene::ISceneNode*> pending{models[m].get()};
        while (!pending.empty()) {
            const lumora::scene::ISceneNode* node = pending.back();
            pending.pop_back();
            for (const lumora::scene::ISceneNode& child : node->getChildren())
                pending.push_back(&child);
            if (node->getType() != lumora::scene::ESNT_DATABASE_MESH) continue;
            ++meshes;
            EXPECT_FALSE(node->isEffectivelyVisible()) << node->getName();
        }
        EXPECT_EQ(kStaticModels[m].meshes, meshes);
    }
    EXPECT_TRUE(HasNode(models.front(), constants_[258]));
    scene->ReleaseStaticBatch();
    scene->getRootSceneNode()->removeAll();
}

// Once the batch draws the sign its own meshes are hidden; a tap on the board beside the post still
// meets the sign's root, which the land tiles mark with the sign's pick id.
TEST_F(SampleIslandModelsTest, ABatchedSignAnswersAPickOnItsBoardBesideThePost) {
    constexpr int32_t kSignPickId = 64;
    const boost::intrusive_ptr<GameSceneManager> scene =
        new GameSceneManager(device_->getVideoDriver(), nullptr, new lumora::scene::CSceneGraphCuller());
    ASSERT_TRUE(scene->InitStaticBatching());
    const SceneRootPtr sign = Load(constants_[292]);
    ASSERT_TRUE(sign);
    sign->setID(kSignPickId);
    scene->getRootSceneNode()->addChild(sign);
    scene->AddToStaticBatch(sign);
    ASSERT_TRUE(scene->UpdateStaticBatch());
    const boost::intrusive_ptr<lumora::scene::CSceneCollider> collider =
        new lumora::scene::CSceneCollider(scene.get(), device_->getVideoDriver());
    // Straight down through the board's right half, well away from the post.
    const lumora::core::line3df ray({0.8f, 10.0f, 0.0f}, {0.8f, -10.0f, 0.0f});
    EXPECT_EQ(collider->pickNodeOnRay(ray, kSignPickId, false, nullptr).get(),
              static_cast<lumora::scene::ISceneNode*>(sign.get()));
    scene->ReleaseStaticBatch();
    scene->getRootSceneNode()->removeAll();
}

} // namespace
