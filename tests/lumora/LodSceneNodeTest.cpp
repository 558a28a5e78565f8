/*
 * Checks two nodes that switch their content by level of detail: one shows and hides child nodes
 * arranged in a tree of entries, the other registers and draws the mesh buffers listed for its
 * level. A scripted selector takes the place of the real choice, so a test sets the level,
 * advances the timer and animates the node, then reads visibility, box, registered parts or driver
 * calls. The order matters, as a node updates its level once per timer tick. Node names, box
 * positions and vertex counts are picked so that a result tells which items took part.
 */
#include "lumora/scene/LODSceneNode.h"
#include "DatabaseMeshDouble.h"
#include "MemoryWriteFile.h"
#include "SceneTestNodes.h"
#include "lumora/collada/LODMeshSceneNode.h"
#include "lumora/core/Timer.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/MeshBuffer.h"
#include "support/FsSandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestNode;
using scenetest::TestScene;

// Answers the level the test sets and counts how often it was asked.
class ScriptedSelector : public ILODSelector {
public:
    // The count is fixed here, while the level is set freely by the test and returned without a
    // check against it.
    explicit ScriptedSelector(uint32_t levelCount) : levelCount(levelCount) {}

    uint32_t selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box, uint32_t currentLevel,
                         float maxDistance) override {
        ++calls;
        // Kept so that a test can see which box the node passed in, the one before or after the
        // switch.
        lastBox = box;
        return level;
    }
    uint32_t getLevelCount() const override { return levelCount; }
    uint32_t getType() const override { return makeTypeCode("test"); }
    void writeTo(const boost::intrusive_ptr<io::IWriteFile>& file) override {}

    uint32_t levelCount;
    uint32_t level = 0;
    int calls = 0;
    core::aabbox3df lastBox;
};

// The boxes are one unit wide and start ten apart, so a combined box shows its outermost nodes: 10
// to 31 means from F to B2.
boost::intrusive_ptr<TestNode> namedNode(const char* name, float offset) {
    boost::intrusive_ptr<TestNode> node(
        new TestNode(0, core::aabbox3df(offset, 0, 0, offset + 1, 1, 1), true));
    node->setName(name);
    return node;
}

// Root entry (A, finer F, entries C1 and C2); C1 (B1, entry D1); C2 (B2); D1 (E1).
struct LodTree {
    // With three levels, 2 is the coarsest and shows the root entry, 1 shows its child entries and
    // 0 the entries below those.
    explicit LodTree(TestScene& scene)
        : selector(new ScriptedSelector(3)), lod(new CLODSceneNode(selector, 7)) {
        SLodNode& root = lod->getRootEntry();
        root.levelNode = nodes[0];
        root.finerNodes.push_back(nodes[1]);
        SLodNode* c1 = addEntry(root, nodes[2]);
        addEntry(root, nodes[3]);
        addEntry(*c1, nodes[4]);
        // Comes after the last entry is linked, since this call walks the tree and makes the nodes
        // found there children of the LOD node.
        lod->attachLevelNodes();
        scene.root()->addChild(lod);
    }

    // Links both ways, the parent pointer up and the child list down. Nothing here frees the
    // entry; it goes with the tree of the LOD node.
    SLodNode* addEntry(SLodNode& parent, const boost::intrusive_ptr<TestNode>& levelNode) {
        SLodNode* entry = SLodNode::create();
        entry->levelNode = levelNode;
        entry->parent = &parent;
        parent.children.push_back(entry);
        return entry;
    }

    // The names of the visible children, in child order.
    std::string visible() const {
        std::string names;
        for (const ISceneNode& child : lod->getChildren())
            if (child.getFlags() & ESNF_VISIBLE)
                names += std::string(names.empty() ? "" : " ") + child.getName();
        return names;
    }

    void update() {
        // Without a new tick the node would take the call as a repeat and keep its level, as the
        // time passed in is 0 on each update.
        os::Timer::tick();
        lod->animateAnimators(0);
    }

    boost::intrusive_ptr<TestNode> nodes[5] = {namedNode("A", 0), namedNode("F", 10), namedNode("B1", 20),
                                               namedNode("B2", 30), namedNode("E1", 40)};
    // Declared before the LOD node because members are initialised in this order and the node's
    // constructor takes the selector.
    boost::intrusive_ptr<ScriptedSelector> selector;
    boost::intrusive_ptr<CLODSceneNode> lod;
};

// The LOD nodes ask their selector only when the scene has an active camera, so tests that set a
// level call this first.
void activateCamera(TestScene& scene) {
    boost::intrusive_ptr<CCameraSceneNode> camera(
        new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false));
    scene.root()->addChild(camera);
    scene.manager->setActiveCamera(camera);
}

TEST(LodSceneNodeTest, AttachingMakesEveryNodeAChildDepthFirst) {
    TestScene scene;
    LodTree tree(scene);
    // Nothing is hidden before the first update. E1 comes before B2 because the entries below C1
    // are visited before C2.
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    EXPECT_EQ(tree.lod->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 1));
    // No level has been chosen yet, so the first update counts as a change whatever level it
    // picks.
    EXPECT_EQ(tree.lod->getCurrentLevel(), 0xFFFFFFFFu);
    EXPECT_EQ(tree.lod->getType(), makeTypeCode("lod_"));
    EXPECT_FALSE(tree.lod->clone());
}

TEST(LodSceneNodeTest, EachLevelShowsItsNodes) {
    TestScene scene;
    activateCamera(scene);
    LodTree tree(scene);
    struct Case {
        uint32_t level;
        const char* shown;
        core::aabbox3df box;
    };
    // F belongs to the root entry and stays for both finer levels. At level 0, C1 gives way to its
    // child entry with E1, while C2 has no finer entry and shows nothing; the box then runs from F
    // at 10 to E1 at 41. The last row goes back to a level already shown.
    const Case cases[] = {
        {2, "A", core::aabbox3df(0, 0, 0, 1, 1, 1)},
        {1, "F B1 B2", core::aabbox3df(10, 0, 0, 31, 1, 1)},
        {0, "F E1", core::aabbox3df(10, 0, 0, 41, 1, 1)},
        {2, "A", core::aabbox3df(0, 0, 0, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        // Read before the update, which replaces the box once the level has changed.
        const core::aabbox3df previousBox = tree.lod->getBoundingBox();
        tree.selector->level = c.level;
        tree.update();
        EXPECT_EQ(tree.selector->lastBox, previousBox); // the selector sees what was shown before
        EXPECT_EQ(tree.visible(), c.shown) << c.level;
        EXPECT_EQ(tree.lod->getBoundingBox(), c.box) << c.level;
        EXPECT_EQ(tree.lod->getCurrentLevel(), c.level);
    }
}

TEST(LodSceneNodeTest, OneLevelUpdatePerTick) {
    TestScene scene;
    activateCamera(scene);
    LodTree tree(scene);
    tree.update();
    // A different time but the same tick: the tick decides, so the selector is not asked again.
    tree.lod->animateAnimators(16);
    EXPECT_EQ(tree.selector->calls, 1);
    tree.update();
    EXPECT_EQ(tree.selector->calls, 2);
}

TEST(LodSceneNodeTest, WithoutACameraShowsLevelZero) {
    TestScene scene;
    LodTree tree(scene);
    // Set to a level other than 0, so that the result cannot come from the selector.
    tree.selector->level = 2;
    tree.update();
    EXPECT_EQ(tree.selector->calls, 0);
    EXPECT_EQ(tree.visible(), "F E1");
}

TEST(LodSceneNodeTest, ALevelChangedByOthersStaysUntilTheLevelChanges) {
    TestScene scene;
    activateCamera(scene);
    LodTree tree(scene);
    tree.selector->level = 2;
    tree.update();
    // Makes the children of every level visible, behind the back of the level switching.
    tree.lod->registerPartThroughDelegate(0);
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    // The selector answers 2 again, so the node has no change to act on and leaves the visibility
    // alone.
    tree.update();
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    tree.selector->level = 1;
    tree.update();
    EXPECT_EQ(tree.visible(), "F B1 B2");
}

TEST(LodSceneNodeTest, RenderTreeListsTheLevelNodeThenTheFinerGroup) {
    TestScene scene;
    LodTree tree(scene);
    // The record belongs to the test, which releases it with its whole tree at the end.
    SRenderTree* record = SRenderTree::create();
    tree.lod->buildRenderTree(record);
    ASSERT_EQ(record->kind, SRenderTree::ERT_LOD);
    // The first child stands for the coarse form, the second for what replaces it when the level
    // gets finer.
    ASSERT_EQ(record->children.size(), 2u);
    const SRenderTree* levelTree = record->children.front();
    ASSERT_EQ(levelTree->kind, SRenderTree::ERT_GROUP); // a plain node's own tree
    EXPECT_EQ(levelTree->children.front()->node, tree.nodes[0].get());
    const SRenderTree* finer = record->children.back();
    ASSERT_EQ(finer->kind, SRenderTree::ERT_GROUP);
    // F's tree, then the level records of C1 and C2.
    ASSERT_EQ(finer->children.size(), 3u);
    auto it = finer->children.begin();
    EXPECT_EQ((*it)->children.front()->node, tree.nodes[1].get());
    // Steps over F's tree first; the entries of the next level follow in the order in which they
    // were added.
    const SRenderTree* c1 = *++it;
    EXPECT_EQ(c1->kind, SRenderTree::ERT_LOD);
    EXPECT_EQ(c1->children.front()->children.front()->node, tree.nodes[2].get());
    ASSERT_EQ(c1->children.back()->children.size(), 1u); // D1
    const SRenderTree* c2 = *++it;
    EXPECT_EQ(c2->kind, SRenderTree::ERT_LOD);
    // An entry without finer nodes still gets both children, so code that reads the record can
    // rely on the second being there.
    ASSERT_EQ(c2->children.size(), 2u);
    EXPECT_TRUE(c2->children.back()->children.empty()); // an empty group
    SRenderTree::release(record);
}

TEST(LodSceneNodeTest, DestroyingTheNodeFreesItsEntryTree) {
    TestScene scene;
    boost::intrusive_ptr<TestNode> deepest;
    {
        LodTree tree(scene);
        deepest = tree.nodes[4];
        // The scene outlives the block and its root holds the LOD node, so without this the node
        // and its tree would stay alive.
        tree.lod->remove();
    }
    // Only the test's own pointer is left: the child link and the deepest entry have both given up
    // their references.
    EXPECT_EQ(deepest->getReferenceCount(), 1);
}

// A scene-database mesh of a few one-vertex buffers, each with its own material, preparing them with a
// chosen status.
class ScriptedMesh : public lumoratest::DatabaseMeshDouble {
public:
    // Buffer i gets 10 + i vertices and a material named after the mesh and i, so results can be
    // traced to a buffer. The uid pointer is kept as it is, so the text must outlive the mesh; the
    // tests pass literals.
    ScriptedMesh(const char* uid, uint32_t bufferCount, const core::aabbox3df& meshBox) : uid(uid) {
        box = meshBox;
        for (uint32_t i = 0; i < bufferCount; ++i) {
            boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(1);
            streams->setVertexCount(10 + i);
            buffers.push_back(new CMeshBuffer(streams, video::CPrimitiveStream()));
            materials.push_back(
                testsupport::makeNamedMaterial((std::string(uid) + "-" + std::to_string(i)).c_str()));
        }
    }

    const char* getUID() const override { return uid; }
    // One status answers for all buffers of the mesh, at any stage.
    uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver*, uint32_t) override {
        return status;
    }

    const char* uid;
    uint32_t status = collada::EPBS_DRAW;
};

// Level 0: one mesh of two buffers; level 1: none; level 2: two meshes, the second of four buffers.
struct LodMeshScene {
    // The lists are filled through the node after its construction. Level 1 is left empty on
    // purpose, to cover a level with nothing to draw.
    LodMeshScene()
        : selector(new ScriptedSelector(3)),
          node(new collada::CLODMeshSceneNode(selector, nullptr, 0, core::vector3df(0, 0, 0),
                                              core::quaternion(), core::vector3df(1, 1, 1))) {
        node->getLevelMeshes(0)->push_back(fine);
        node->getLevelMeshes(2)->push_back(coarseA);
        node->getLevelMeshes(2)->push_back(coarseB);
        scene.root()->addChild(node);
        activateCamera(scene);
    }

    void showLevel(uint32_t level) {
        selector->level = level;
        // The mesh node too takes one update per tick, so each switch needs a new one.
        os::Timer::tick();
        node->animateAnimators(0);
    }

    // Turns the pointer-sized render data into numbers, in the order of registration, so that a
    // test can compare the packed values.
    std::vector<uintptr_t> registeredData() const {
        std::vector<uintptr_t> data;
        for (const auto& entry : scene.registerer.entries)
            data.push_back(reinterpret_cast<uintptr_t>(entry.renderData));
        return data;
    }

    // Declared first and therefore destroyed last, after the pointers to the node and meshes
    // below.
    TestScene scene;
    boost::intrusive_ptr<ScriptedMesh> fine{
        new ScriptedMesh("fine", 2, core::aabbox3df(-1, -1, -1, 1, 1, 1))};
    boost::intrusive_ptr<ScriptedMesh> coarseA{
        new ScriptedMesh("coarseA", 1, core::aabbox3df(0, 0, 0, 5, 1, 1))};
    boost::intrusive_ptr<ScriptedMesh> coarseB{
        new ScriptedMesh("coarseB", 4, core::aabbox3df(-5, 0, 0, 0, 2, 1))};
    boost::intrusive_ptr<ScriptedSelector> selector;
    boost::intrusive_ptr<collada::CLODMeshSceneNode> node;
};

TEST(LodSceneNodeTest, MeshNodeRegistersTheBuffersOfItsLevel) {
    LodMeshScene f;
    f.showLevel(2);
    f.node->registerPart(0);
    // A part is named by one number: the level from bit 24 up, the mesh index from bit 16 up and
    // the buffer index plus 1 in the low bits. Level 2, mesh 1, buffer 3 gives 0x02010004. As the
    // buffers count from 1, the value is not 0 even for the first buffer of level 0.
    const uintptr_t level2 = 2u << 24;
    EXPECT_EQ(f.registeredData(),
              (std::vector<uintptr_t>{level2 | 1, level2 | 1 << 16 | 1, level2 | 1 << 16 | 2,
                                      level2 | 1 << 16 | 3, (2u << 24) | (1u << 16) | 4}));
    for (const auto& entry : f.scene.registerer.entries)
        EXPECT_EQ(entry.pass, ERP_SOLID);
    EXPECT_EQ(f.node->getPartMaterialKey((2u << 24) | (1u << 16) | 4),
              13); // buffer index 3 holds 13 vertices
}

TEST(LodSceneNodeTest, MeshNodeViewPassAndUnpreparedBuffers) {
    LodMeshScene f;
    // With this flag each buffer is registered twice, for the solid and then for the view pass. No
    // level was chosen yet, so the two buffers of level 0 are used.
    f.node->setSubclassFlag(true);
    f.node->registerPart(0);
    std::vector<uint32_t> passes;
    for (const auto& entry : f.scene.registerer.entries)
        passes.push_back(entry.pass);
    EXPECT_EQ(passes, (std::vector<uint32_t>{ERP_SOLID, ERP_VIEW, ERP_SOLID, ERP_VIEW}));

    f.scene.registerer.entries.clear();
    // Any status but the drawing one keeps a buffer from being registered.
    f.fine->status = 5;
    f.node->registerPart(0);
    EXPECT_TRUE(f.scene.registerer.entries.empty());
    f.node->registerPartThroughDelegate(0);
    // The two buffers of the fine mesh are counted although their status still refuses drawing, so
    // this path does not go by the status. Each buffer appears once despite the flag.
    EXPECT_EQ(f.scene.registerer.entries.size(), 2u + 1u + 4u); // every level, no view pass
}

TEST(LodSceneNodeTest, MeshNodeBoxFollowsTheLevel) {
    LodMeshScene f;
    // The first box is that of level 0.
    EXPECT_EQ(f.node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    f.showLevel(2);
    // The box encloses both meshes: x from -5 of the second to 5 of the first, y up to 2 of the
    // second.
    EXPECT_EQ(f.node->getBoundingBox(), core::aabbox3df(-5, 0, 0, 5, 2, 1));
    f.showLevel(1);
    // A level without meshes must not keep the box of the level shown before.
    EXPECT_TRUE(f.node->getBoundingBox().isEmpty());
    EXPECT_EQ(f.node->getCurrentLevel(), 1u);
}

TEST(LodSceneNodeTest, MeshNodeUpdatesOncePerTickAndTellsTheCuller) {
    LodMeshScene f;
    f.node->setName("lod");
    // Building the scene already left entries, which would hide what the level change adds.
    f.scene.recordingCuller().log.clear();
    f.showLevel(2);
    // A second call within the same tick neither asks the selector nor tells the culler again.
    f.node->animateAnimators(5);
    EXPECT_EQ(f.selector->calls, 1);
    EXPECT_EQ(f.scene.recordingCuller().log, std::vector<std::string>{"child Scene Manager Root lod"});
}

TEST(LodSceneNodeTest, MeshNodeDrawsTheNamedBuffer) {
    LodMeshScene f;
    // Materials are answered for the current mesh, which drawing sets; without one the count is 0
    // and the material null.
    EXPECT_EQ(f.node->getMaterialCount(), 0u); // no current mesh before the first draw
    EXPECT_FALSE(f.node->getMaterial(0));
    f.scene.driver->calls.clear();
    // Level 2, mesh 1, low part 4: the fourth buffer of the second mesh, whose material is
    // coarseB-3.
    f.node->render((2u << 24) | (1u << 16) | 4);
    // The test buffer has no primitives: the driver draws nothing for it.
    EXPECT_EQ(f.scene.driver->calls,
              (std::vector<std::string>{"setTransform world at (0, 0, 0)", "setMaterial coarseB-3"}));
    // The count is now that of the whole mesh just drawn, not of the single buffer.
    EXPECT_EQ(f.node->getMaterialCount(), 4u);
    EXPECT_STREQ(f.node->getUID(), "coarseB");
    f.scene.driver->calls.clear();
    // Level 2 has the meshes 0 and 1, so index 5 names none, and not even the transform is set.
    f.node->render((2u << 24) | (5u << 16) | 1); // no such mesh
    EXPECT_TRUE(f.scene.driver->calls.empty());
}

TEST(LodSceneNodeTest, MeshNodeVisibilityLeavesTheLastMeshCurrent) {
    LodMeshScene f;
    f.showLevel(2);
    f.node->onEffectiveVisibilityChanged(false);
    // The visibility change goes through the meshes of the level, each becoming current in turn,
    // so the last one remains.
    EXPECT_STREQ(f.node->getUID(), "coarseB");
    // The cast gives null for another type, which the check below catches before the copy is used.
    auto copy = boost::dynamic_pointer_cast<collada::CLODMeshSceneNode>(f.node->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getType(), makeTypeCode("dael"));
    // The copy has the same levels but none of the meshes. Level 3 is past the last one, so there
    // is no list and the answer is null.
    EXPECT_TRUE(copy->getLevelMeshes(2)->empty());
    EXPECT_FALSE(copy->getLevelMeshes(3));
}

TEST(LodSceneNodeTest, SavingASceneWithAMeshNodeThatNeverDrew) {
    // Comes before the file system that is built on it, and so is destroyed after it.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<io::IFileSystem> fileSystem(new io::CTwfFileSystem(sandbox.fs()));
    boost::intrusive_ptr<CSceneManager> manager(new CSceneManager(
        new testsupport::RecordingVideoDriver(), fileSystem, new scenetest::RecordingCuller()));
    boost::intrusive_ptr<ScriptedSelector> selector(new ScriptedSelector(1));
    boost::intrusive_ptr<collada::CLODMeshSceneNode> node(new collada::CLODMeshSceneNode(
        selector, nullptr, 0, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)));
    node->getLevelMeshes(0)->push_back(new ScriptedMesh("only", 2, core::aabbox3df(0, 0, 0, 1, 1, 1)));
    manager->getRootSceneNode()->addChild(node);
    // Without a current mesh the node answers no materials, so the file gets no materials element.
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    ASSERT_TRUE(manager->saveScene(file));
    std::string text;
    // The text takes four bytes per character after four bytes at the start. The first byte of
    // each is enough for the plain ASCII searched for below.
    for (size_t i = 4; i < file->bytes.size(); i += 4)
        text += file->bytes[i];
    EXPECT_NE(text.find("<node type=\"\">"), std::string::npos); // no factory names "dael"
    EXPECT_EQ(text.find("materials"), std::string::npos);
    // Asking for the name falls back to the level's list when nothing has been drawn, unlike the
    // materials, which stay empty.
    EXPECT_STREQ(node->getUID(), "only"); // the first mesh of the current level
}

} // namespace
