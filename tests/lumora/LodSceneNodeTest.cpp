#include "lumora/scene/LODSceneNode.h"
#include "SceneTestNodes.h"
#include "lumora/core/Timer.h"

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
    explicit ScriptedSelector(uint32_t levelCount) : levelCount(levelCount) {}

    uint32_t selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box, uint32_t currentLevel,
                         float maxDistance) override {
        ++calls;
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

boost::intrusive_ptr<TestNode> namedNode(const char* name, float offset) {
    boost::intrusive_ptr<TestNode> node(
        new TestNode(0, core::aabbox3df(offset, 0, 0, offset + 1, 1, 1), true));
    node->setName(name);
    return node;
}

// Root entry (A, finer F, entries C1 and C2); C1 (B1, entry D1); C2 (B2); D1 (E1).
struct LodTree {
    explicit LodTree(TestScene& scene)
        : selector(new ScriptedSelector(3)), lod(new CLODSceneNode(selector, 7)) {
        SLodNode& root = lod->getRootEntry();
        root.levelNode = nodes[0];
        root.finerNodes.push_back(nodes[1]);
        SLodNode* c1 = addEntry(root, nodes[2]);
        addEntry(root, nodes[3]);
        addEntry(*c1, nodes[4]);
        lod->attachLevelNodes();
        scene.root()->addChild(lod);
    }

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
        os::Timer::tick();
        lod->animateAnimators(0);
    }

    boost::intrusive_ptr<TestNode> nodes[5] = {namedNode("A", 0), namedNode("F", 10), namedNode("B1", 20),
                                               namedNode("B2", 30), namedNode("E1", 40)};
    boost::intrusive_ptr<ScriptedSelector> selector;
    boost::intrusive_ptr<CLODSceneNode> lod;
};

void activateCamera(TestScene& scene) {
    boost::intrusive_ptr<CCameraSceneNode> camera(
        new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false));
    scene.root()->addChild(camera);
    scene.manager->setActiveCamera(camera);
}

TEST(LodSceneNodeTest, AttachingMakesEveryNodeAChildDepthFirst) {
    TestScene scene;
    LodTree tree(scene);
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    EXPECT_EQ(tree.lod->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 1));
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
    const Case cases[] = {
        {2, "A", core::aabbox3df(0, 0, 0, 1, 1, 1)},
        {1, "F B1 B2", core::aabbox3df(10, 0, 0, 31, 1, 1)},
        {0, "F E1", core::aabbox3df(10, 0, 0, 41, 1, 1)},
        {2, "A", core::aabbox3df(0, 0, 0, 1, 1, 1)},
    };
    for (const Case& c : cases) {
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
    tree.lod->animateAnimators(16);
    EXPECT_EQ(tree.selector->calls, 1);
    tree.update();
    EXPECT_EQ(tree.selector->calls, 2);
}

TEST(LodSceneNodeTest, WithoutACameraShowsLevelZero) {
    TestScene scene;
    LodTree tree(scene);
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
    tree.lod->registerPartThroughDelegate(0);
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    tree.update();
    EXPECT_EQ(tree.visible(), "A F B1 E1 B2");
    tree.selector->level = 1;
    tree.update();
    EXPECT_EQ(tree.visible(), "F B1 B2");
}

TEST(LodSceneNodeTest, RenderTreeListsTheLevelNodeThenTheFinerGroup) {
    TestScene scene;
    LodTree tree(scene);
    SRenderTree* record = SRenderTree::create();
    tree.lod->buildRenderTree(record);
    ASSERT_EQ(record->kind, SRenderTree::ERT_LOD);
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
    const SRenderTree* c1 = *++it;
    EXPECT_EQ(c1->kind, SRenderTree::ERT_LOD);
    EXPECT_EQ(c1->children.front()->children.front()->node, tree.nodes[2].get());
    ASSERT_EQ(c1->children.back()->children.size(), 1u); // D1
    const SRenderTree* c2 = *++it;
    EXPECT_EQ(c2->kind, SRenderTree::ERT_LOD);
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
        tree.lod->remove();
    }
    EXPECT_EQ(deepest->getReferenceCount(), 1);
}

} // namespace
