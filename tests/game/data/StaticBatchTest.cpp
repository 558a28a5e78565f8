/*
 * Puts models under the static batch root of a real GameSceneManager, has it rebuild the batch,
 * and reads the outcome from the batch node. AddToStaticBatch supplies the models,
 * UpdateStaticBatch draws their meshes into a new batch node, and the tests then look at the batch
 * mesh's groups and segments, the segment map and the nodes' own render counts. InitStaticBatching
 * has to run first: without it a model is not taken and no batch node appears. The fixture shares
 * one material among its quads, so by default they fall into a single group.
 */
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/NodeUserPointer.h"
#include "lumora/SceneTestNodes.h"
#include "support/BatchDoubles.h"
#include "support/EngineScope.h"

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/Mesh.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/scene/StaticMeshSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora::scene;

// A model as AddToStaticBatch takes it: an empty node that reports the database root type. The
// segment map is keyed by these roots, not by the mesh nodes below them.
class ModelRoot : public CEmptySceneNode {
public:
    explicit ModelRoot(const char* name) : CEmptySceneNode(0) { setName(name); }
    uint32_t getType() const override { return ESNT_DATABASE_ROOT; }
};

// The fixture's members are built in declaration order and destroyed in reverse, so the engine
// scope is there before the driver and outlasts the manager, shader and material.
class StaticBatchTest : public ::testing::Test {
protected:
    StaticBatchTest() {
        manager = new GameSceneManager(driver, nullptr, new scenetest::RecordingCuller());
        // The shader is built with the first free id of the very manager it is then added to, so
        // the id has to be asked for before addShader.
        shader =
            new testsupport::SkinnedTintShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
        driver->getShaderManager()->addShader(shader);
        material = lumora::video::CMaterial::allocate(
            testsupport::makeOnePassRenderer(*driver, "decor", shader), "m", 0);
    }
    ~StaticBatchTest() override {
        // The batch and the scene's children are let go here, in the destructor body, while every
        // member still exists. Counted driver data writes to the member "deleted" when it dies, so
        // it must not outlive the fixture.
        manager->ReleaseStaticBatch();
        manager->getRootSceneNode()->removeAll();
    }

    // Adds a four-vertex node that counts its renders. A null material means the fixture's own, so
    // two quads made without one share a group in the batch.
    boost::intrusive_ptr<testsupport::DrawingNode>
    quad(const char* name, ISceneNode* parent,
         const boost::intrusive_ptr<lumora::video::CMaterial>& with = nullptr) {
        boost::intrusive_ptr<testsupport::DrawingNode> node = new testsupport::DrawingNode(
            name, with ? with : material, testsupport::makeLitStreams(*driver, 4),
            testsupport::makeQuadPrimitives(*driver));
        parent->addChild(node);
        return node;
    }
    boost::intrusive_ptr<ISceneNode> empty(const char* name, ISceneNode* parent) {
        boost::intrusive_ptr<ISceneNode> node = new CEmptySceneNode(0);
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    testsupport::EngineScope engine;
    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver = new testsupport::BatchRecordingDriver();
    boost::intrusive_ptr<GameSceneManager> manager;
    boost::intrusive_ptr<lumora::video::IShader> shader;
    boost::intrusive_ptr<lumora::video::CMaterial> material;
    // Deletions of counted driver data: the batch keeps some until the fixture releases it.
    int deleted = 0;
};

// Driver data that counts its deletions.
class CountedDriverData : public lumora::video::IDriverData {
public:
    // Keeps a reference, not a copy, so the counter has to outlive the data.
    explicit CountedDriverData(int& deleted) : deleted_(deleted) {}
    ~CountedDriverData() override { ++deleted_; }
    // Does nothing, so that the count rises on destruction alone.
    void onBufferDeleted() override {}

private:
    int& deleted_;
};

// Differs from a plain static mesh node in its reported type only. The rebuild below treats the
// two differently, so it is the type that decides, not the class or the mesh.
class SkinnedTypedNode : public CStaticMeshSceneNode {
public:
    explicit SkinnedTypedNode(const boost::intrusive_ptr<IMesh>& mesh)
        : CStaticMeshSceneNode(mesh, 0, {}, {}, {1, 1, 1}) {}
    uint32_t getType() const override { return ESNT_DATABASE_SKINNED_MESH; }
};

TEST_F(StaticBatchTest, ARebuildDropsWhatTheDriverAttachedToSkinnedMeshBuffersOnly) {
    ASSERT_TRUE(manager->InitStaticBatching());
    boost::intrusive_ptr<ISceneNode> model = new ModelRoot("habitat");
    manager->AddToStaticBatch(model);
    // Each mesh gets two buffers with one counted object apiece, so four objects exist before the
    // rebuild.
    auto meshWithData = [&] {
        boost::intrusive_ptr<CMesh> mesh = new CMesh();
        for (int i = 0; i < 2; ++i) {
            boost::intrusive_ptr<CMeshBuffer> buffer = new CMeshBuffer(
                testsupport::makeLitStreams(*driver, 4), testsupport::makeQuadPrimitives(*driver));
            buffer->replaceDriverData(new CountedDriverData(deleted));
            mesh->addMeshBuffer(buffer, material, nullptr);
        }
        return mesh;
    };
    const boost::intrusive_ptr<CMesh> skinnedMesh = meshWithData();
    const boost::intrusive_ptr<CMesh> staticMesh = meshWithData();
    model->addChild(new SkinnedTypedNode(skinnedMesh));
    model->addChild(new CStaticMeshSceneNode(staticMesh, 0, {}, {}, {1, 1, 1}));

    EXPECT_TRUE(manager->UpdateStaticBatch());
    // Two of the four are gone. The loop below shows that both belonged to the skinned mesh; the
    // static mesh's buffers still hold theirs.
    EXPECT_EQ(2, deleted);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(nullptr, skinnedMesh->getMeshBuffer(i)->getDriverData());
        EXPECT_NE(nullptr, staticMesh->getMeshBuffer(i)->getDriverData());
    }
}

TEST_F(StaticBatchTest, NothingIsTakenOrRebuiltBeforeInit) {
    boost::intrusive_ptr<ISceneNode> model = new ModelRoot("house");
    manager->AddToStaticBatch(model);
    EXPECT_EQ(nullptr, model->getParent());
    // True although there was nothing to rebuild: the result does not promise a batch node, so
    // callers have to check GetBatchNode for null.
    EXPECT_TRUE(manager->UpdateStaticBatch());
    EXPECT_EQ(nullptr, manager->GetBatchNode());
    manager->SetBatchedNodeVisible(model.get(), false); // no batch: nothing happens
}

TEST_F(StaticBatchTest, ARebuildBatchesTheRootsModelsAndSetsTheWorldsVisibility) {
    ASSERT_TRUE(manager->InitStaticBatching());
    ISceneNode* root = manager->GetStaticBatchRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("staticBatchSceneNode", root->getName());
    EXPECT_EQ(manager->getRootSceneNode(), root->getParent());

    boost::intrusive_ptr<ISceneNode> house = new ModelRoot("house");
    boost::intrusive_ptr<ISceneNode> tree = new ModelRoot("tree");
    boost::intrusive_ptr<ISceneNode> world = new ModelRoot("world_max");
    for (const auto& model : {house, tree, world})
        manager->AddToStaticBatch(model);
    quad("house_mesh", house.get());
    quad("tree_mesh", tree.get());
    // The mesh sits one level further down, below a pivot, to show that the rebuild looks deeper
    // than a model's direct children.
    boost::intrusive_ptr<ISceneNode> pivot = empty("pivot", world.get());
    boost::intrusive_ptr<testsupport::DrawingNode> worldStatic = quad("mystatic", pivot.get());
    // Under world_max these two stay out of the batch and remain visible, while mystatic goes in
    // and is hidden.
    boost::intrusive_ptr<testsupport::DrawingNode> uv = quad("myuv", world.get());
    boost::intrusive_ptr<testsupport::DrawingNode> clouds = quad("mountain_clouds_max", world.get());
    // A monster standing on the house: drawn by itself, never by the batch.
    boost::intrusive_ptr<testsupport::DrawingNode> monster = quad("monster", house.get());
    // The lister names nodes to keep out of the batch. The monster is a child of the house, so
    // without it the house would be drawn with two meshes instead of one.
    manager->SetMonsterNodeLister([&] { return GameSceneManager::NodeList{monster}; });

    EXPECT_TRUE(manager->UpdateStaticBatch());
    CBatchSceneNode* batch = manager->GetBatchNode();
    ASSERT_NE(nullptr, batch);
    EXPECT_STREQ("batchSceneNode", batch->getName());
    EXPECT_EQ(0, batch->getID());
    const auto* holder = dynamic_cast<const NodeUserPointer*>(batch->getUserData());
    ASSERT_NE(nullptr, holder) << "the batch node carries a user-data holder";
    EXPECT_EQ(nullptr, holder->GetPointer());
    EXPECT_EQ(manager->getRootSceneNode(), batch->getParent());
    // Masked with the same two bits, so other options may be set without failing the check.
    EXPECT_EQ(CBatchSceneNode::kMergedRegistration | CBatchSceneNode::kCallRenderables,
              batch->getOptions() &
                  (CBatchSceneNode::kMergedRegistration | CBatchSceneNode::kCallRenderables))
        << "one entry a frame; renderables called";
    // house, tree and mystatic; the monster, myuv and the clouds were not drawn into it.
    EXPECT_EQ(3u, batch->getBatchMesh()->getSegmentCount());
    EXPECT_EQ(1u, batch->getBatchMesh()->getGroupCount()) << "one material: one group";
    EXPECT_EQ(0, monster->renders);
    EXPECT_EQ(0, uv->renders);
    EXPECT_EQ(0, clouds->renders);
    // One render is the rebuild drawing the mesh into the batch.
    EXPECT_EQ(1, worldStatic->renders);
    EXPECT_EQ(house.get(), monster->getParent()) << "the monster is back under its parent";
    EXPECT_FALSE(worldStatic->isEffectivelyVisible()) << "the batch draws the world's static meshes";
    EXPECT_TRUE(uv->isEffectivelyVisible());
    EXPECT_TRUE(clouds->isEffectivelyVisible());

    // Maps a model root to the indices of its segments in the batch mesh. The house has a single
    // index, because the monster was left out.
    const GameSceneManager::SegmentMap& segments = manager->GetSegmentMap();
    ASSERT_EQ(1u, segments.count(house.get()));
    ASSERT_EQ(1u, segments.at(house.get()).size());
    ASSERT_EQ(1u, segments.count(tree.get()));
    const uint32_t houseSegment = uint32_t(segments.at(house.get())[0]);
    const uint32_t treeSegment = uint32_t(segments.at(tree.get())[0]);
    manager->SetBatchedNodeVisible(house.get(), false);
    // Hiding a model clears the visible flag on its own segments; the tree's segment in the same
    // group is untouched, and no rebuild is needed.
    EXPECT_FALSE(batch->getBatchMesh()->getSegment(houseSegment)->flags & kBatchSegmentVisible);
    EXPECT_TRUE(batch->getBatchMesh()->getSegment(treeSegment)->flags & kBatchSegmentVisible);
    manager->SetBatchedNodeVisible(house.get(), true);
    EXPECT_TRUE(batch->getBatchMesh()->getSegment(houseSegment)->flags & kBatchSegmentVisible);

    // A second rebuild replaces the batch node.
    EXPECT_TRUE(manager->UpdateStaticBatch());
    // The old pointer is compared and no longer read, as the rebuild has put another node in its
    // place.
    EXPECT_NE(batch, manager->GetBatchNode());
    // Three again, not six: segments do not pile up. It also shows that mystatic, hidden by the
    // first rebuild, is still picked up by the second.
    EXPECT_EQ(3u, manager->GetBatchNode()->getBatchMesh()->getSegmentCount());
}

// Both materials come from one renderer and differ in their tint, so grouping goes by material:
// three quads give two groups, red with two segments and blue with one.
TEST_F(StaticBatchTest, EachMaterialKeepsItsOwnValuesInItsGroup) {
    manager->InitStaticBatching();
    lumora::video::CMaterialRenderer* renderer = material->getRenderer();
    const uint16_t tint = renderer->getParameterID("tint");
    material->setParameter(tint, 0, lumora::video::SColorf(1, 0, 0, 1));
    boost::intrusive_ptr<lumora::video::CMaterial> blue =
        lumora::video::CMaterial::allocate(renderer, "blue", 0);
    blue->setParameter(tint, 0, lumora::video::SColorf(0, 0, 1, 1));
    boost::intrusive_ptr<ISceneNode> model = new ModelRoot("garden");
    manager->AddToStaticBatch(model);
    quad("red_quad", model.get());
    quad("blue_quad", model.get(), blue);
    quad("red_again", model.get());

    manager->UpdateStaticBatch();
    CBatchMesh* mesh = manager->GetBatchNode()->getBatchMesh();
    ASSERT_EQ(2u, mesh->getGroupCount());
    // The order of the groups is not relied on: the blue parts are collected and sorted before
    // they are compared.
    std::vector<float> blues;
    for (uint32_t g = 0; g < 2; ++g) {
        lumora::video::SColorf colour;
        ASSERT_TRUE(mesh->getGroup(g).material->getParameter(tint, 0, colour));
        blues.push_back(colour.b);
        // A blue part of 1 marks the blue group with its one quad; 0 marks the red group with two.
        EXPECT_EQ(colour.b == 1 ? 1u : 2u, mesh->getGroup(g).segments.size());
    }
    std::sort(blues.begin(), blues.end());
    // One 0 and one 1, which rules out two groups of the same colour.
    EXPECT_EQ((std::vector<float>{0, 1}), blues);
}

// After init an empty root still yields a batch node, with a mesh of no groups, whereas before
// init there is no node at all.
TEST_F(StaticBatchTest, AnEmptyRootGivesABatchWithoutGroups) {
    manager->InitStaticBatching();
    EXPECT_TRUE(manager->UpdateStaticBatch());
    ASSERT_NE(nullptr, manager->GetBatchNode());
    EXPECT_EQ(0u, manager->GetBatchNode()->getBatchMesh()->getGroupCount());
}

} // namespace
