/*
 * Exercises the base scene node through small test nodes: flags, transformations, visibility,
 * animation, attributes, cloning, child ownership, culler notifications and the render tree. Much
 * of a node's state is cached and tracked by flag bits, so a setter may only mark something stale
 * until a getter or a pass rebuilds it; the order of calls in these tests often depends on that.
 * Some behaviour, such as passing a visibility change down to children, needs a scene manager,
 * which nodes get by being added below the root of a TestScene. The other tests work on loose
 * nodes and trees.
 */
#include "SceneTestNodes.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::makeNode;
using scenetest::TestNode;
using scenetest::TestScene;

// The unsigned 1 keeps the shift defined for every n from 0 to 31.
constexpr uint32_t bit(int n) {
    return 1u << n;
}

// True only if all the given bits are set. A false result for several bits would mean just that at
// least one is missing, so negative checks pass a single bit.
bool hasBits(const ISceneNode& node, uint32_t bits) {
    return (node.getFlags() & bits) == bits;
}

// Elements are compared in storage order, four per column, with the translation at 12 to 14. The
// tolerance absorbs the rounding in kQuarterTurnZ.
void expectMatrix(const core::matrix4& m, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-5f) << "element " << i;
}

// In x, y, z, w order: half of 90 degrees is 45, whose sine and cosine are both about 0.7071. It
// turns +X into +Y.
const core::quaternion kQuarterTurnZ(0.0f, 0.0f, 0.70710677f, 0.70710677f);

// A node made with the given parts, to see the flags the constructor leaves.
struct PartsNode : ISceneNode {
    PartsNode(const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
        : ISceneNode(0, position, rotation, scale) {}
    const core::aabbox3df& getBoundingBox() const override { return box; }
    // These nodes are only built and asked for their flags, so no copy is needed.
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }
    core::aabbox3df box;
};

TEST(SceneNodeTest, NewNodeFlags) {
    struct Case {
        core::vector3df position;
        core::quaternion rotation;
        core::vector3df scale;
        uint32_t identityBits; // of bits 15-19
    };
    // Bit 16 stands for a zero position, 17 for no rotation and 18 for unit scale. Bits 15 and 19
    // need all three: the position (1, 0, 0) in the second case costs bit 16 and, with it, 15 and
    // 19.
    const Case cases[] = {
        {{0, 0, 0}, {}, {1, 1, 1}, bit(15) | bit(16) | bit(17) | bit(18) | bit(19)},
        {{1, 0, 0}, {}, {1, 1, 1}, bit(17) | bit(18)},
        {{0, 0, 0}, kQuarterTurnZ, {1, 1, 1}, bit(16) | bit(18)},
        {{0, 0, 0}, {}, {2, 2, 2}, bit(16) | bit(17)},
    };
    // Visible, parent visible, move bit, box stale, animated, skip while hidden; the first update
    // rebuilt the relative transformation and so cleared the change bits 5-7.
    const uint32_t common = bit(3) | bit(4) | bit(8) | bit(10) | bit(12) | bit(13);
    for (const Case& c : cases) {
        PartsNode node(c.position, c.rotation, c.scale);
        // Compares the whole flag word, so an unexpected extra bit fails too.
        EXPECT_EQ(node.getFlags(), common | c.identityBits);
    }
}

TEST(SceneNodeTest, IdentityBitsFollowTheParts) {
    TestNode node;
    node.setRotation(kQuarterTurnZ);
    node.setPosition(core::vector3df(0, 0, 0));
    EXPECT_FALSE(hasBits(node, bit(15)));
    EXPECT_TRUE(hasBits(node, bit(16)));
    node.setRotation(core::quaternion());
    EXPECT_FALSE(hasBits(node, bit(15))); // set only by the rebuild
    // Called for its side effect: the rebuild finds all three parts at identity and sets bit 15.
    node.getRelativeTransformation();
    EXPECT_TRUE(hasBits(node, bit(15)));
    EXPECT_TRUE(node.getRelativeTransformation().isIdentity());
}

TEST(SceneNodeTest, RelativeTransformationAppliesScaleThenRotationThenTranslation) {
    TestNode node;
    // The scale is uneven so that the order shows. Rotating first would leave the X column at (0,
    // 1, 0) and make the Y column (-2, 0, 0).
    node.setScale(core::vector3df(2, 1, 1));
    node.setRotation(kQuarterTurnZ);
    node.setPosition(core::vector3df(1, 2, 3));
    // Columns: R(2,0,0) = (0,2,0); R(0,1,0) = (-1,0,0); (0,0,1); translation (1,2,3).
    expectMatrix(node.getRelativeTransformation(), {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    // The matrix has been built once by now, so this checks that a setter makes it stale again.
    // Only the translation column may change.
    node.setPosition(core::vector3df(5, 0, 0));
    expectMatrix(node.getRelativeTransformation(), {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});
}

TEST(SceneNodeTest, AbsoluteTransformationIsParentTimesRelative) {
    auto parent = makeNode();
    auto child = makeNode();
    parent->addChild(child);
    parent->setRotation(kQuarterTurnZ);
    parent->setPosition(core::vector3df(10, 0, 0));
    child->setPosition(core::vector3df(1, 0, 0));
    // The parent has to be brought up to date before the child. The quarter turn takes the child's
    // (1, 0, 0) to (0, 1, 0), and the parent's position then moves it to (10, 1, 0).
    parent->runTransformationPass();
    EXPECT_TRUE(child->getAbsolutePosition().equals(core::vector3df(10, 1, 0)));
    EXPECT_FALSE(hasBits(*child, bit(19)));
    EXPECT_FALSE(hasBits(*parent, bit(8)));
    // The return value tells whether anything had to be recomputed.
    EXPECT_FALSE(child->updateAbsoluteTransformation()); // nothing moved since
}

TEST(SceneNodeTest, SetAbsoluteTransformationDecomposesUnderTheParent) {
    auto parent = makeNode();
    auto child = makeNode();
    parent->addChild(child);
    parent->moveTo(10, 0, 0);
    // The result is dropped on purpose: the call makes the child work out its box at the old
    // place, so the check at the end would notice a box that was not refreshed.
    child->getAbsoluteBoundingBox();
    // World: translation (11, 2, 3), quarter turn about Z, uniform scale 2.
    core::matrix4 world;
    const float m[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 11, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        world[i] = m[i];
    // The parent's transformation is taken out before the parts are split. It is a pure
    // translation by 10 along X, so the position 11 becomes 1, while rotation and scale pass
    // through unchanged. The scale of 2 is the length of each axis column.
    child->setAbsoluteTransformation(world);
    EXPECT_TRUE(child->getPosition().equals(core::vector3df(1, 2, 3)));
    EXPECT_TRUE(child->getScale().equals(core::vector3df(2, 2, 2)));
    EXPECT_TRUE(child->getRotation().equals(kQuarterTurnZ, 1e-5f));
    // The box follows the new transformation at once: unit box scaled by 2 around (11, 2, 3).
    const core::aabbox3df& box = child->getAbsoluteBoundingBox();
    // The node's own box runs from -1 to 1 on each axis and the quarter turn maps it onto itself.
    // Scaled by 2 it reaches 2 either way from (11, 2, 3), which gives 9 to 13 along X.
    EXPECT_TRUE(box.MinEdge.equals(core::vector3df(9, 0, 1), 1e-5f));
    EXPECT_TRUE(box.MaxEdge.equals(core::vector3df(13, 4, 5), 1e-5f));
}

TEST(SceneNodeTest, MoveBitClearedByTheAnimationPassButKeptWhereSkipped) {
    auto parent = makeNode();
    auto shown = makeNode();
    auto hidden = makeNode();
    auto belowHidden = makeNode();
    parent->addChild(shown);
    parent->addChild(hidden);
    hidden->addChild(belowHidden);
    // New nodes start with bit 8 set, so where it survives, the pass did not do its work. It stops
    // at the hidden node and never gets to belowHidden, although that node's own visible bit is
    // still set.
    hidden->setVisible(false);
    parent->runAnimationPass(16);
    EXPECT_FALSE(hasBits(*parent, bit(8)));
    EXPECT_FALSE(hasBits(*shown, bit(8)));
    EXPECT_TRUE(hasBits(*hidden, bit(8)));
    EXPECT_TRUE(hasBits(*belowHidden, bit(8)));
}

TEST(SceneNodeTest, AnimationPassRunsAnimatorsOfShownNodes) {
    auto parent = makeNode();
    auto hidden = makeNode();
    auto below = makeNode();
    parent->addChild(hidden);
    hidden->addChild(below);
    hidden->setVisible(false);
    boost::intrusive_ptr<scenetest::RecordingAnimator> onHidden(new scenetest::RecordingAnimator());
    boost::intrusive_ptr<scenetest::RecordingAnimator> onBelow(new scenetest::RecordingAnimator());
    hidden->addAnimator(onHidden);
    below->addAnimator(onBelow);
    EXPECT_EQ(parent->runAnimationPass(16), 2u);
    EXPECT_TRUE(onHidden->animated.empty());
    EXPECT_TRUE(onBelow->animated.empty());

    // Without bit 13 a hidden node is animated all the same.
    struct NoSkip : TestNode {
        // Bit 13 is set by default, so it has to be cleared before the pass runs.
        NoSkip() { setFlag(ESNF_SKIP_WHEN_INVISIBLE, false); }
    };
    boost::intrusive_ptr<NoSkip> noSkip(new NoSkip());
    noSkip->setVisible(false);
    // onHidden is still attached to the hidden node above. Nothing has been recorded so far, so
    // the single entry expected below must come from noSkip.
    noSkip->addAnimator(onHidden);
    noSkip->runAnimationPass(16);
    ASSERT_EQ(onHidden->animated.size(), 1u);
    EXPECT_EQ(onHidden->animated[0], noSkip.get());
}

TEST(SceneNodeTest, VisibilityPropagationStopsWhereNothingChanged) {
    TestScene scene;
    auto parent = makeNode();
    auto shown = makeNode();
    auto hidden = makeNode();
    auto belowShown = makeNode();
    auto belowHidden = makeNode();
    parent->addChild(shown);
    parent->addChild(hidden);
    shown->addChild(belowShown);
    hidden->addChild(belowHidden);
    hidden->setVisible(false); // no scene manager yet: only its own bit
    scene.root()->addChild(parent);

    // With a scene manager present the change travels down. shown goes from visible to invisible,
    // so it is notified and the walk goes on to belowShown. hidden was invisible already through
    // its own bit 3, so it loses bit 4 without a call and the walk ends there.
    parent->setVisible(false);
    EXPECT_FALSE(hasBits(*shown, bit(4)));
    EXPECT_FALSE(hasBits(*belowShown, bit(4)));
    EXPECT_EQ(shown->visibilityChanges, std::vector<bool>{false});
    EXPECT_EQ(belowShown->visibilityChanges, std::vector<bool>{false});
    // The hidden child's effective visibility did not change: no call, and its subtree is left alone.
    EXPECT_FALSE(hasBits(*hidden, bit(4)));
    EXPECT_TRUE(hidden->visibilityChanges.empty());
    EXPECT_TRUE(hasBits(*belowHidden, bit(4)));
    EXPECT_TRUE(belowHidden->visibilityChanges.empty());

    parent->setVisible(true);
    EXPECT_TRUE(belowShown->isEffectivelyVisible());
    // The list holds the whole history: one call for hiding and one for showing, with no repeats.
    EXPECT_EQ(belowShown->visibilityChanges, (std::vector<bool>{false, true}));
}

TEST(SceneNodeTest, VisibilityWithoutSceneManagerChangesOnlyTheOwnBit) {
    auto parent = makeNode();
    auto child = makeNode();
    parent->addChild(child);
    // The same call below a scene root would also clear the child's bit 4, as the test before this
    // one shows.
    parent->setVisible(false);
    EXPECT_FALSE(hasBits(*parent, bit(3)));
    EXPECT_TRUE(hasBits(*child, bit(4)));
}

TEST(SceneNodeTest, SerializesElevenAttributesOrThirteenWithMode2) {
    TestNode node(7);
    node.setName("crate");
    node.setAutomaticCulling(0, EAC_FRUSTUM_BOX);
    struct Case {
        io::SAttributeReadWriteOptions* options;
        uint32_t count;
    };
    io::SAttributeReadWriteOptions mode2;
    mode2.mode = 2;
    io::SAttributeReadWriteOptions mode0;
    // Null options count the same as default ones; mode 2 adds two attributes.
    for (const Case& c : {Case{nullptr, 11}, Case{&mode0, 11}, Case{&mode2, 13}}) {
        // A fresh container for each case keeps the counts from adding up.
        boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
        node.serializeAttributes(out.get(), c.options);
        EXPECT_EQ(out->getAttributeCount(), c.count);
        EXPECT_EQ(out->getAttributeAsString("Type"), "unkn");
        EXPECT_EQ(out->getAttributeAsString("Name"), "crate");
        EXPECT_EQ(out->getAttributeAsInt("Id"), 7);
        EXPECT_STREQ(out->getAttributeAsEnum("AutomaticCulling"), "frustum_box");
    }
}

TEST(SceneNodeTest, SerializesTheOwnVisibleSetting) {
    TestScene scene;
    auto parent = makeNode();
    auto child = makeNode();
    scene.root()->addChild(parent);
    parent->addChild(child);
    // The child now has bit 3 set and bit 4 clear. What must be stored is bit 3, its own setting;
    // storing the effective visibility would keep a reloaded child hidden even after its parent is
    // shown again.
    parent->setVisible(false);
    ASSERT_FALSE(child->isEffectivelyVisible());
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    child->serializeAttributes(attributes.get(), nullptr);
    EXPECT_TRUE(attributes->getAttributeAsBool("Visible"));
    // Reloaded under its hidden parent, the child becomes visible again with the parent.
    auto copy = makeNode();
    parent->addChild(copy);
    copy->deserializeAttributes(attributes.get(), nullptr);
    parent->setVisible(true);
    EXPECT_TRUE(copy->isEffectivelyVisible());
}

TEST(SceneNodeTest, ReadsRotationStoredAsDegrees) {
    boost::intrusive_ptr<io::CAttributes> in(new io::CAttributes());
    // A rotation stored as a three-component vector is read as angles in degrees. 90 about X
    // becomes a quaternion with x and w both about 0.7071, the sine and cosine of 45.
    in->addVector3d("Rotation", core::vector3df(90, 0, 0), false);
    TestNode node;
    node.deserializeAttributes(in.get(), nullptr);
    EXPECT_TRUE(node.getRotation().equals(core::quaternion(0.70710677f, 0, 0, 0.70710677f), 1e-6f));
}

TEST(SceneNodeTest, DeserializeReadsNodeValuesAndIgnoresTypeAndIds) {
    TestNode source(42);
    source.setName("door");
    source.setPosition(core::vector3df(1, 2, 3));
    source.setScale(core::vector3df(2, 2, 2));
    source.setAutomaticCulling(0, EAC_BOX);
    source.setIsDebugObject(true);
    source.setCameraOffset(4.5f);
    source.setRenderingLayer(3);
    io::SAttributeReadWriteOptions mode2;
    mode2.mode = 2;
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    source.serializeAttributes(attributes.get(), &mode2);
    // Replaces the stored type with one that no node here has, so that the type check below shows
    // that loading leaves the node's type alone.
    attributes->setAttributeAsString("Type", "xxxx");

    TestNode copy;
    copy.deserializeAttributes(attributes.get(), &mode2);
    EXPECT_STREQ(copy.getName(), "door");
    // The id does come from the attributes, unlike the type: the copy was made without one.
    EXPECT_EQ(copy.getID(), 42);
    EXPECT_EQ(copy.getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy.getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(copy.getAutomaticCulling(0), EAC_BOX);
    EXPECT_TRUE(copy.isDebugObject());
    EXPECT_EQ(copy.getCameraOffset(), 4.5f);
    EXPECT_EQ(copy.getRenderingLayer(), 3);
    EXPECT_EQ(copy.getType(), ESNT_UNKNOWN);
    // No pass is run after loading, yet the absolute position is already the loaded one.
    EXPECT_TRUE(copy.getAbsolutePosition().equals(core::vector3df(1, 2, 3)));

    // An unknown culling literal keeps the mode.
    attributes->setAttributeAsEnum("AutomaticCulling", "sideways", nullptr);
    // The copy holds EAC_BOX from the first load. Loading again with a literal that matches no
    // mode must not reset it.
    copy.deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(copy.getAutomaticCulling(0), EAC_BOX);
}

TEST(SceneNodeTest, CloneKeepsFlagsWithoutParentOrSceneManager) {
    TestScene scene;
    auto parent = makeNode();
    auto source = makeNode(5);
    scene.root()->addChild(parent);
    parent->addChild(source);
    source->setName("source");
    source->setAutomaticCulling(0, EAC_FRUSTUM_BOX_3);
    // Hiding the source makes its flags differ from those of a new node, so equal flags on the
    // clone show that they were copied and not just left at their defaults.
    source->setVisible(false);
    // The temporary pointer is gone after this line, so the source alone keeps this child alive.
    source->addChild(makeNode(6));
    boost::intrusive_ptr<scenetest::RecordingAnimator> animator(new scenetest::RecordingAnimator());
    source->addAnimator(animator);
    boost::intrusive_ptr<video::ITexture> data(new testsupport::TextureDouble("user", 1, 1));
    source->setUserData(data);

    boost::intrusive_ptr<ISceneNode> copy = source->clone();
    EXPECT_EQ(copy->getFlags(), source->getFlags());
    // The source has both a parent and a manager at this point, so null here means that the clone
    // drops them.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getSceneManager(), nullptr);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_STREQ(copy->getName(), "source");
    ASSERT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ(copy->getChildren().front().getID(), 6);
    EXPECT_EQ(copy->getChildren().front().getParent(), copy.get());
    ASSERT_EQ(copy->getAnimators().size(), 1u);
    // Animators are duplicated for the clone, while user data is shared: the same object is
    // returned below and its reference count goes up.
    EXPECT_NE(copy->getAnimators().front(), animator);
    EXPECT_EQ(copy->getUserData(), data.get());
    EXPECT_EQ(data->getReferenceCount(), 3); // the test, the source and the clone
}

TEST(SceneNodeTest, AddChildMovesTheChildAndKeepsOneReference) {
    auto first = makeNode();
    auto second = makeNode();
    auto child = makeNode();
    first->addChild(child);
    // One reference is the local pointer and the other belongs to the parent.
    EXPECT_EQ(child->getReferenceCount(), 2);
    second->addChild(child);
    // Moving the child must release the first parent's reference as the second takes its own; a
    // count of 3 would mean that the old one was kept.
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(child->getParent(), second.get());

    // Adding a node to itself or adding null is ignored. The one remaining child is the node moved
    // here above.
    second->addChild(second);
    second->addChild(nullptr);
    EXPECT_EQ(second->getChildren().size(), 1u);
    // The child is no longer under first, so the call reports false and leaves it where it is.
    EXPECT_FALSE(first->removeChild(child));
    EXPECT_TRUE(second->removeChild(child));
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    // The child's list hook must be free again, or it could not be put into another parent's list.
    EXPECT_FALSE(child->is_linked());
}

TEST(SceneNodeTest, DestroyedParentLeavesHeldChildrenAsRoots) {
    auto child = makeNode();
    {
        auto parent = makeNode();
        // The parent dies at the end of this block while the child is still held outside. It must
        // give up its reference and clear the child's parent pointer, which would otherwise
        // dangle.
        parent->addChild(child);
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);
}

TEST(SceneNodeTest, CullerHearsOfChildrenAnimatorsAndVisibility) {
    TestScene scene;
    scene.root()->setName("root");
    auto parent = makeNode();
    parent->setName("parent");
    auto child = makeNode();
    child->setName("child");
    parent->addChild(child);
    auto& log = scene.recordingCuller().log;
    // Drops whatever the setup has logged, so that the comparison can cover the entire log.
    log.clear();
    scene.root()->addChild(parent);
    boost::intrusive_ptr<scenetest::RecordingAnimator> animator(new scenetest::RecordingAnimator());
    parent->addAnimator(animator);
    parent->setVisible(false);
    parent->removeAnimator(animator);
    parent->removeChild(child);
    // Adding the parent gives the first two entries; its child, which comes along, gets none of
    // its own. Adding and removing the animator each appear as a child change with a null parent,
    // around the visibility entry. Removing the child gives the last one.
    const std::vector<std::string> expected = {"entered parent",    "child root parent",
                                               "child null parent", "visibility parent",
                                               "child null parent", "child parent child"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(animator->attached, std::vector<ISceneNode*>{parent.get()});
    EXPECT_EQ(animator->detached, std::vector<ISceneNode*>{parent.get()});
    EXPECT_EQ(child->getSceneManager(), nullptr); // a removed child forgets the manager it may outlive
}

TEST(SceneNodeTest, EmptyNodeHasTheUnitBoxAndClones) {
    boost::intrusive_ptr<CEmptySceneNode> node(new CEmptySceneNode(3));
    node->setScale(core::vector3df(2, 2, 2));
    // Brings the absolute transformation up to date with the new scale before the boxes are read:
    // -1 to 1 becomes -2 to 2.
    node->refreshAbsolutePosition(false);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(node->getAbsoluteBoundingBox(), core::aabbox3df(-2, -2, -2, 2, 2, 2));
    EXPECT_EQ(node->getType(), makeTypeCode("emty"));
    // addChild takes over the new node, which from then on lives only through its parent.
    node->addChild(new CEmptySceneNode(4));
    boost::intrusive_ptr<ISceneNode> copy = node->clone();
    EXPECT_EQ(copy->getID(), 3);
    EXPECT_EQ(copy->getBoundingBox(), node->getBoundingBox());
    EXPECT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ(copy->getFlags(), node->getFlags());
}

TEST(SceneNodeTest, RenderTreeMirrorsTheSubtree) {
    auto parent = makeNode();
    auto a = makeNode();
    auto b = makeNode();
    parent->addChild(a);
    parent->addChild(b);
    SRenderTree* tree = SRenderTree::create();
    parent->buildRenderTree(tree);
    ASSERT_EQ(tree->kind, SRenderTree::ERT_GROUP);
    // The group holds a leaf for the parent itself, followed by one group for each child in the
    // order they were added: 1 + 2 = 3. Each child's group starts with that child's own leaf in
    // the same way.
    ASSERT_EQ(tree->children.size(), 3u);
    auto it = tree->children.begin();
    EXPECT_EQ((*it)->kind, SRenderTree::ERT_LEAF);
    EXPECT_EQ((*it)->node, parent.get());
    ++it;
    EXPECT_EQ((*it)->kind, SRenderTree::ERT_GROUP);
    EXPECT_EQ((*it)->children.front()->node, a.get());
    ++it;
    EXPECT_EQ((*it)->children.front()->node, b.get());
    // A tree obtained from create is handed back through release, so this has to come after the
    // last read of it or its children.
    SRenderTree::release(tree);
}

} // namespace
