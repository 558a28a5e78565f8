/*
 * Tests how GameSceneManager gathers static models into one batch mesh and what it keeps out of
 * it. Models hang below a static batch root; UpdateStaticBatch renders their quads into a new
 * batch node, and a segment map then leads from a model's root node to its segments, so one model
 * can be hidden without touching the others. The fixture supplies the driver, scene manager,
 * shader and one shared material, and its helpers hang nodes under a parent. InitStaticBatching
 * has to run before models are added, since until then nothing is taken or built.
 */
#include "engine/scene/GameSceneManager.h"
#include "lumora/RenderListNodes.h"
#include "support/BatchDoubles.h"
#include "support/EngineScope.h"

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

// A node that draws one quad with its material through whatever driver the scene draws with.
class QuadNode : public scenetest::ListNode {
public:
    QuadNode(const char* name, std::vector<std::string>& log, video::IVideoDriver& driver,
             const boost::intrusive_ptr<video::CMaterial>& material)
        : ListNode(name, log, ERP_SOLID), material_(material) {
        // Relies on the base constructor having left at least one registration; back() on an empty
        // list would be undefined.
        registrations.back().material = material;
        const uint32_t mask =
            1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0 | 1u << video::EVA_NORMAL;
        streams_ = video::CVertexStreams::create(mask);
        // Four vertices of 32 bytes make 128 bytes. The trailing () zeroes them, so the four
        // corners coincide; the tests count segments and groups and never look at the shape.
        boost::intrusive_ptr<video::IBuffer> vertices =
            driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, 4 * 32, nullptr, false);
        vertices->resetClientData(4 * 32, new uint8_t[4 * 32](), true, false);
        streams_->setStreams(vertices, mask, false, false);
        streams_->setVertexCount(4);
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        primitives_.indexBuffer =
            driver.createBuffer(video::EBT_INDEX, video::EBU_NONE, sizeof(indices), nullptr, false);
        // This array has no trailing (), so its 12 bytes (six 16-bit indices) are unset until the
        // memcpy below fills them.
        primitives_.indexBuffer->resetClientData(sizeof(indices), new uint8_t[sizeof(indices)], true, false);
        std::memcpy(primitives_.indexBuffer->getClientData(), indices, sizeof(indices));
        primitives_.indexCount = 6;
        primitives_.indexType = video::EIT_16BIT;
        // One past the highest index used, which is 3.
        primitives_.endVertex = 4;
    }
    void render(uint32_t part) override {
        ListNode::render(part);
        // Asked for at each draw instead of kept from the constructor, so the quad follows if the
        // scene manager's driver is exchanged.
        video::IVideoDriver* driver = getSceneManager()->getVideoDriver();
        driver->setMaterial(material_, nullptr);
        driver->draw(streams_, primitives_, nullptr, nullptr);
    }

private:
    boost::intrusive_ptr<video::CMaterial> material_;
    boost::intrusive_ptr<video::CVertexStreams> streams_;
    video::CPrimitiveStream primitives_;
};

// Differs from a named empty node only in the type it reports. The segment map is looked up by
// these nodes, not by the quads below them.
class ModelRoot : public CEmptySceneNode {
public:
    explicit ModelRoot(const char* name) : CEmptySceneNode(0) { setName(name); }
    uint32_t getType() const override { return ESNT_DATABASE_ROOT; }
};

class StaticBatchTest : public ::testing::Test {
protected:
    StaticBatchTest() {
        manager = new GameSceneManager(driver, nullptr, new scenetest::RecordingCuller());
        shader =
            new testsupport::SkinnedTintShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
        driver->getShaderManager()->addShader(shader);
        video::CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
        video::CreationContext context;
        // The calls nest: the pass has to be added while the technique is open, and the technique
        // closed before the renderer. Only endMaterialRenderer yields the handle from which the
        // material is allocated.
        renderers.beginMaterialRenderer(context, *driver, "decor", true);
        renderers.beginTechnique(context, "Default", true);
        renderers.addRenderPass(context, shader, {});
        renderers.endTechnique(context, true, 0);
        material =
            video::CMaterial::allocate(renderers.getRenderer(renderers.endMaterialRenderer(context)), "m", 0);
    }
    // Runs before any member is destroyed, so the batch and the scene's nodes are let go while the
    // driver, the material and the log that the quads write to still exist.
    ~StaticBatchTest() override {
        manager->ReleaseStaticBatch();
        manager->getRootSceneNode()->removeAll();
    }

    // The parent's reference keeps the quad alive when a caller drops the result, as the rebuild
    // test does with house_mesh.
    boost::intrusive_ptr<QuadNode> quad(const char* name, ISceneNode* parent) {
        boost::intrusive_ptr<QuadNode> node = new QuadNode(name, renders, *driver, material);
        parent->addChild(node);
        return node;
    }
    boost::intrusive_ptr<ISceneNode> empty(const char* name, ISceneNode* parent) {
        boost::intrusive_ptr<ISceneNode> node = new CEmptySceneNode(0);
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    // Declared first, so it is constructed before the driver and destroyed after all the other
    // members.
    testsupport::EngineScope engine;
    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver = new testsupport::BatchRecordingDriver();
    boost::intrusive_ptr<GameSceneManager> manager;
    boost::intrusive_ptr<video::IShader> shader;
    boost::intrusive_ptr<video::CMaterial> material;
    std::vector<std::string> renders;
};

TEST_F(StaticBatchTest, NothingIsTakenOrRebuiltBeforeInit) {
    boost::intrusive_ptr<ISceneNode> model = new ModelRoot("house");
    manager->AddToStaticBatch(model);
    EXPECT_EQ(nullptr, model->getParent());
    // True does not mean that a batch was built: the next check finds no batch node.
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
    // The pivot puts mystatic two levels below the world, so the test also covers static meshes
    // that are not direct children.
    boost::intrusive_ptr<ISceneNode> pivot = empty("pivot", world.get());
    boost::intrusive_ptr<QuadNode> worldStatic = quad("mystatic", pivot.get());
    boost::intrusive_ptr<QuadNode> uv = quad("myuv", world.get());
    boost::intrusive_ptr<QuadNode> clouds = quad("mountain_clouds_max", world.get());
    // A monster standing on the house: drawn by itself, never by the batch.
    boost::intrusive_ptr<QuadNode> monster = quad("monster", house.get());
    // The list is made anew on each call, so every rebuild asks for the monsters of that moment.
    manager->SetMonsterNodeLister([&] { return GameSceneManager::NodeList{monster}; });

    EXPECT_TRUE(manager->UpdateStaticBatch());
    CBatchSceneNode* batch = manager->GetBatchNode();
    ASSERT_NE(nullptr, batch);
    EXPECT_STREQ("batchSceneNode", batch->getName());
    EXPECT_EQ(0, batch->getID());
    EXPECT_EQ(manager->getRootSceneNode(), batch->getParent());
    // house, tree and mystatic; the monster, myuv and the clouds were not drawn into it.
    EXPECT_EQ(3u, batch->getBatchMesh()->getSegmentCount());
    EXPECT_EQ(1u, batch->getBatchMesh()->getGroupCount()) << "one material: one group";
    // The log holds node names, so a substring search finds any render of the three left out. The
    // segment count alone would not tell which quads went in.
    for (const std::string& render : renders) {
        EXPECT_EQ(std::string::npos, render.find("monster"));
        EXPECT_EQ(std::string::npos, render.find("myuv"));
        EXPECT_EQ(std::string::npos, render.find("clouds"));
    }
    EXPECT_EQ(house.get(), monster->getParent()) << "the monster is back under its parent";
    EXPECT_FALSE(worldStatic->isEffectivelyVisible()) << "the batch draws the world's static meshes";
    // Both are direct children of world_max, so hiding the whole world model would fail here.
    EXPECT_TRUE(uv->isEffectivelyVisible());
    EXPECT_TRUE(clouds->isEffectivelyVisible());

    const GameSceneManager::SegmentMap& segments = manager->GetSegmentMap();
    // Asserted before at(), which throws on a missing key. The house has one segment although two
    // quads hang below it, because the monster is not batched.
    ASSERT_EQ(1u, segments.count(house.get()));
    ASSERT_EQ(1u, segments.at(house.get()).size());
    ASSERT_EQ(1u, segments.count(tree.get()));
    const uint32_t houseSegment = uint32_t(segments.at(house.get())[0]);
    const uint32_t treeSegment = uint32_t(segments.at(tree.get())[0]);
    // Only the visible bit of the house's own segment may change; the tree shares the mesh and the
    // material group and has to stay shown.
    manager->SetBatchedNodeVisible(house.get(), false);
    EXPECT_FALSE(batch->getBatchMesh()->getSegment(houseSegment)->flags & kBatchSegmentVisible);
    EXPECT_TRUE(batch->getBatchMesh()->getSegment(treeSegment)->flags & kBatchSegmentVisible);
    manager->SetBatchedNodeVisible(house.get(), true);
    EXPECT_TRUE(batch->getBatchMesh()->getSegment(houseSegment)->flags & kBatchSegmentVisible);

    // A second rebuild replaces the batch node.
    EXPECT_TRUE(manager->UpdateStaticBatch());
    EXPECT_NE(batch, manager->GetBatchNode());
    // Three again, although the first rebuild left mystatic hidden: a rebuild must still pick up
    // what an earlier one hid.
    EXPECT_EQ(3u, manager->GetBatchNode()->getBatchMesh()->getSegmentCount());
}

// With no models the rebuild still succeeds and makes a node with a mesh, so callers see zero
// groups and not a null batch.
TEST_F(StaticBatchTest, AnEmptyRootGivesABatchWithoutGroups) {
    manager->InitStaticBatching();
    EXPECT_TRUE(manager->UpdateStaticBatch());
    ASSERT_NE(nullptr, manager->GetBatchNode());
    EXPECT_EQ(0u, manager->GetBatchNode()->getBatchMesh()->getGroupCount());
}

} // namespace
