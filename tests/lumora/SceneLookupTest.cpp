/*
 * Exercises the searches and the per-frame passes of scene nodes on small trees built by hand. A
 * search covers the node it is called on and everything below it in pre-order; a pass walks the
 * same way and returns how many nodes it visited, which shows where it stopped. Recording
 * animators note the times they are given, and absolute positions show whether a move reached a
 * node. The last test follows a model root that puts off its own subtree until it registers.
 */
#include "SceneTestNodes.h"
#include "lumora/collada/RootSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::makeNode;
using scenetest::TestNode;

// parent
//   a ("Alpha", id 1, type "abcd")
//     a1 (id 3)
//   b ("beta", id 2, type "abcd")
struct SmallTree {
    // Children keep the order in which they are added, so the pre-order is parent, a, a1, b. The
    // expected lists and first matches below depend on it.
    SmallTree() {
        a->setName("Alpha");
        a->type = makeTypeCode("abcd");
        b->setName("beta");
        b->type = makeTypeCode("abcd");
        parent->addChild(a);
        parent->addChild(b);
        a->addChild(a1);
    }

    boost::intrusive_ptr<TestNode> parent = makeNode(0);
    boost::intrusive_ptr<TestNode> a = makeNode(1);
    boost::intrusive_ptr<TestNode> b = makeNode(2);
    boost::intrusive_ptr<TestNode> a1 = makeNode(3);
};

TEST(SceneLookupTest, AnyTypeAnswersTheStartNode) {
    SmallTree tree;
    EXPECT_EQ(tree.parent->getSceneNodeFromType(ESNT_ANY), tree.parent);
    EXPECT_EQ(tree.b->getSceneNodeFromType(ESNT_ANY), tree.b);
    // Both a and b have this type; a is returned because it comes first in pre-order.
    EXPECT_EQ(tree.parent->getSceneNodeFromType(makeTypeCode("abcd")), tree.a);
    EXPECT_EQ(tree.parent->getSceneNodeFromType(makeTypeCode("zzzz")), nullptr);
}

TEST(SceneLookupTest, NeverFindsASiblingOfTheStart) {
    SmallTree tree;
    EXPECT_EQ(tree.a->getSceneNodeFromName("beta"), nullptr);
    // Node 2 is the next sibling of a. A search that followed the sibling links of its start node
    // would find it.
    EXPECT_EQ(tree.a->getSceneNodeFromId(2), nullptr);
    EXPECT_EQ(tree.a1->getSceneNodeFromId(1), nullptr);
    EXPECT_EQ(tree.a->getSceneNodeFromId(3), tree.a1);
    ISceneNode::NodeList found;
    // Counts the start node as well: a and a1.
    EXPECT_EQ(tree.a->getSceneNodesFromType(ESNT_ANY, found), 2u);
    EXPECT_EQ(found.size(), 2u);
}

TEST(SceneLookupTest, NamesMatchIgnoringAsciiCase) {
    SmallTree tree;
    EXPECT_EQ(tree.parent->getSceneNodeFromName("ALPHA"), tree.a);
    EXPECT_EQ(tree.parent->getSceneNodeFromName("Beta"), tree.b);
    // The whole name has to match; a beginning is not enough.
    EXPECT_EQ(tree.parent->getSceneNodeFromName("alph"), nullptr);
    ISceneNode::NodeList found;
    // Gives two nodes at different depths the same name in different case; a1 is found before b
    // because the walk goes down first.
    tree.a1->setName("bEtA");
    tree.parent->getSceneNodesFromName("BETA", found);
    EXPECT_EQ(found, (ISceneNode::NodeList{tree.a1, tree.b}));
}

TEST(SceneLookupTest, CollectionsAppendInPreOrder) {
    SmallTree tree;
    // The list already holds b. The search keeps that entry and appends its own, so it returns the
    // 4 nodes it added while the list grows to 5.
    ISceneNode::NodeList found{tree.b};
    EXPECT_EQ(tree.parent->getSceneNodesFromType(ESNT_ANY, found), 4u);
    EXPECT_EQ(found, (ISceneNode::NodeList{tree.b, tree.parent, tree.a, tree.a1, tree.b}));
    EXPECT_EQ(tree.a->getReferenceCount(), 3); // the tree, the parent and the list
}

TEST(SceneLookupTest, LeafLookupVisitsOneNodeAndLeavesItUnlinked) {
    auto lone = makeNode(9);
    ISceneNode::NodeList found;
    EXPECT_EQ(lone->getSceneNodesFromType(ESNT_ANY, found), 1u);
    EXPECT_EQ(lone->getSceneNodeFromId(9), lone);
    // A node without a parent is in no sibling list, and a search starting from it must not put it
    // into one.
    EXPECT_FALSE(lone->is_linked());
}

TEST(SceneLookupTest, TimePassUpdatesShownNodes) {
    SmallTree tree;
    boost::intrusive_ptr<scenetest::RecordingAnimator> onA(new scenetest::RecordingAnimator());
    boost::intrusive_ptr<scenetest::RecordingAnimator> onB(new scenetest::RecordingAnimator());
    tree.a1->addAnimator(onA);
    tree.b->addAnimator(onB);
    // The pass counts the hidden node but does not go below it: parent, a and b make 3, and the
    // animator on a1 is never called.
    tree.a->setVisible(false);
    EXPECT_EQ(tree.parent->runTimePass(500), 3u);
    EXPECT_TRUE(onA->times.empty());
    EXPECT_EQ(onB->times, std::vector<uint32_t>{500});
}

TEST(SceneLookupTest, TransformationPassSkipsUnanimatedSubtrees) {
    SmallTree tree;
    // Brings the absolute positions up to date first, so that the second pass has only the move of
    // the parent to carry down.
    tree.parent->runTransformationPass();
    tree.parent->setPosition(core::vector3df(5, 0, 0));
    // Without the animated flag the pass visits this node but does not enter its children.
    struct Still : TestNode {
        Still() { setFlag(ESNF_ANIMATED, false); }
    };
    boost::intrusive_ptr<Still> still(new Still());
    auto belowStill = makeNode();
    tree.parent->addChild(still);
    still->addChild(belowStill);
    // Visited are parent, a, a1, b and still. The node below still is left out and keeps its old
    // absolute position.
    EXPECT_EQ(tree.parent->runTransformationPass(), 5u);
    EXPECT_TRUE(tree.a1->getAbsolutePosition().equals(core::vector3df(5, 0, 0)));
    EXPECT_TRUE(belowStill->getAbsolutePosition().equals(core::vector3df(0, 0, 0)));
}

TEST(SceneLookupTest, ClosedModelIsAnimatedButNotEntered) {
    auto parent = makeNode();
    boost::intrusive_ptr<collada::CRootSceneNode> model(new collada::CRootSceneNode(0));
    EXPECT_EQ(model->getAnimationMode(), collada::CRootSceneNode::EAM_IMMEDIATE);
    // In deferred mode the model waits with its animation until it registers; in immediate mode,
    // the default, the parent's pass does it.
    model->setAnimationMode(collada::CRootSceneNode::EAM_DEFERRED);
    auto part = makeNode();
    parent->addChild(model);
    model->addChild(part);
    boost::intrusive_ptr<scenetest::RecordingAnimator> onModel(new scenetest::RecordingAnimator());
    boost::intrusive_ptr<scenetest::RecordingAnimator> onPart(new scenetest::RecordingAnimator());
    model->addAnimator(onModel);
    part->addAnimator(onPart);
    parent->setPosition(core::vector3df(0, 3, 0));

    // The pass only notes the time at the model.
    EXPECT_EQ(parent->runAnimationPass(16), 2u);
    EXPECT_TRUE(onModel->animated.empty());
    EXPECT_TRUE(onPart->animated.empty());
    // The time is kept for the later pass of the model, which runs without being given one.
    EXPECT_EQ(model->getLastAnimationTime(), 16u);
    EXPECT_TRUE(model->getAbsolutePosition().equals(core::vector3df(0, 3, 0)));
    EXPECT_NE(model->getFlags() & ESNF_ABSOLUTE_DIRTY, 0u); // kept for the model's own pass

    // The model's own pass, run when it registers, animates and moves its subtree.
    model->registerPart(0);
    EXPECT_EQ(onModel->animated.size(), 1u);
    EXPECT_EQ(onPart->animated.size(), 1u);
    EXPECT_TRUE(part->getAbsolutePosition().equals(core::vector3df(0, 3, 0)));
    EXPECT_EQ(model->getAnimationMode(), collada::CRootSceneNode::EAM_DEFERRED);

    // Back in immediate mode the pass of the parent enters the model, so the part is animated a
    // second time without any registering.
    model->setAnimationMode(collada::CRootSceneNode::EAM_IMMEDIATE);
    parent->runAnimationPass(16);
    EXPECT_EQ(onPart->animated.size(), 2u);
}

} // namespace
