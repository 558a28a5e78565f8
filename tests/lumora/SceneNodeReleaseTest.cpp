#include "SceneTestNodes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::makeNode;
using scenetest::TestScene;

// A chain of nodes below the first, each the only child of the one before.
std::vector<boost::intrusive_ptr<ISceneNode>> chain(size_t length) {
    std::vector<boost::intrusive_ptr<ISceneNode>> nodes{makeNode()};
    for (size_t i = 1; i < length; ++i) {
        nodes.push_back(makeNode(static_cast<int32_t>(i)));
        nodes[i - 1]->addChild(nodes[i]);
    }
    return nodes;
}

TEST(SceneNodeReleaseTest, AFiftyThousandDeepTreeIsReleasedWithoutRecursion) {
    std::vector<boost::intrusive_ptr<ISceneNode>> nodes = chain(50000);
    boost::intrusive_ptr<ISceneNode> kept = nodes[30000];
    boost::intrusive_ptr<ISceneNode> keptChild = nodes[30001];
    const auto start = std::chrono::steady_clock::now();
    nodes.clear(); // the first node holds the rest now
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(keptChild->getParent(), kept.get()); // a surviving node keeps its subtree
    kept.reset();
    keptChild.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(SceneNodeReleaseTest, ARemovedNodeForgetsTheManagerItOutlives) {
    boost::intrusive_ptr<ISceneNode> removed = makeNode();
    boost::intrusive_ptr<ISceneNode> grandchild = makeNode();
    {
        TestScene scene;
        scene.root()->addChild(removed);
        boost::intrusive_ptr<ISceneNode> child = makeNode();
        removed->addChild(child);
        child->addChild(grandchild);
        ASSERT_EQ(grandchild->getSceneManager(), scene.manager.get());
        removed->remove();
        EXPECT_EQ(removed->getSceneManager(), nullptr);
        EXPECT_EQ(grandchild->getSceneManager(), nullptr);
        scene.root()->addChild(removed); // added again, it belongs to the scene once more
        EXPECT_EQ(grandchild->getSceneManager(), scene.manager.get());
        scene.manager->clear();
    }
    // The manager is gone; releasing the tree must not read it.
    EXPECT_EQ(grandchild->getSceneManager(), nullptr);
    removed.reset();
    EXPECT_EQ(grandchild->getParent(), nullptr);
}

} // namespace
