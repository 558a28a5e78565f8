/*
 * Checks that a forwarding factory hands operations to the factory it wraps, except that reserved
 * hooks answer zero and a subclass's overrides stay its own. AnsweringFactory returns recognisable
 * values and objects, so a result shows which factory produced it. The wrapped factory is passed
 * by reference and is declared before its forwarder, so it outlives it.
 */
#include "lumora/collada/ForwardingColladaFactory.h"
#include "lumora/collada/AnimationGraph.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::collada;

// Non-zero, so that a forwarded hook could not be mistaken for the forwarder's own zero.
constexpr int kHookAnswer = 7;
// The two usages differ, so swapped fields would show.
constexpr SBufferPolicy kOwnSkinPolicy = {3, 5, true};

// A factory with answers of its own for the hooks and a few operations.
class AnsweringFactory : public CColladaFactory {
public:
    int reservedHook2() override { return kHookAnswer; }
    int reservedHook12() override { return kHookAnswer; }
    int reservedHook26() override { return kHookAnswer; }
    int reservedHook27() override { return kHookAnswer; }
    bool useImageIdAsTextureName(const CColladaDatabase&, const SResRecord&) override { return true; }
    boost::intrusive_ptr<scene::ISceneNode> createSceneNode(const CColladaDatabase&,
                                                            const SResRecord&) override {
        return node;
    }
    boost::intrusive_ptr<scene::ISceneNode> createLightSceneNode(const CColladaDatabase&,
                                                                 const SResRecord&) override {
        return node;
    }
    SBufferPolicy getSkinnedMeshBufferPolicy(const CColladaDatabase&, const SResRecord&) override {
        return kOwnSkinPolicy;
    }
    boost::intrusive_ptr<CAnimationGraph> createAnimationGraph(const CColladaDatabase&,
                                                               const SResRecord&) override {
        return graph;
    }
    // Kept as members so that tests can compare pointers: the same object coming back proves the
    // call arrived here.
    boost::intrusive_ptr<scene::ISceneNode> node{new scene::CEmptySceneNode(1)};
    boost::intrusive_ptr<CAnimationGraph> graph{new CAnimationGraph(CColladaDatabase(), SResRecord())};
};

// A forwarder that makes its own plain nodes and leaves the rest to the wrapped factory.
class OwnNodes : public CForwardingColladaFactory {
public:
    using CForwardingColladaFactory::CForwardingColladaFactory;
    boost::intrusive_ptr<scene::ISceneNode> createSceneNode(const CColladaDatabase&,
                                                            const SResRecord&) override {
        return node;
    }
    // A separate object from the wrapped factory's node, which makes the two sources
    // distinguishable.
    boost::intrusive_ptr<scene::ISceneNode> node{new scene::CEmptySceneNode(2)};
};

TEST(ForwardingColladaFactoryTest, ReservedHooksAnswerZeroWhateverTheWrappedFactoryAnswers) {
    AnsweringFactory wrapped;
    CForwardingColladaFactory forwarder(wrapped);
    // Calling through the base class exercises the virtual dispatch that users of a factory rely
    // on.
    CColladaFactory& asFactory = forwarder;
    EXPECT_EQ(asFactory.reservedHook2(), 0);
    EXPECT_EQ(asFactory.reservedHook12(), 0);
    EXPECT_EQ(asFactory.reservedHook26(), 0);
    EXPECT_EQ(asFactory.reservedHook27(), 0);
    // The wrapped factory still answers 7, so the zeros above came from the forwarder.
    EXPECT_EQ(wrapped.reservedHook2(), kHookAnswer);
}

TEST(ForwardingColladaFactoryTest, OtherOperationsReachTheWrappedFactoryUnlessOverridden) {
    AnsweringFactory wrapped;
    const CColladaDatabase database;
    const SResRecord none;
    CForwardingColladaFactory forwarder(wrapped);
    EXPECT_TRUE(forwarder.useImageIdAsTextureName(database, none));
    EXPECT_EQ(forwarder.createAnimationGraph(database, none), wrapped.graph);
    EXPECT_EQ(forwarder.createSceneNode(database, none), wrapped.node);
    CColladaFactory& asFactory = forwarder;
    const SBufferPolicy skin = asFactory.getSkinnedMeshBufferPolicy(database, none);
    EXPECT_EQ(skin.usage, kOwnSkinPolicy.usage);
    EXPECT_EQ(skin.secondUsage, kOwnSkinPolicy.secondUsage);
    EXPECT_EQ(skin.flag, kOwnSkinPolicy.flag);
    OwnNodes own(wrapped);
    EXPECT_EQ(own.createSceneNode(database, none), own.node);
    // OwnNodes overrides plain nodes but not light nodes, so this call still has to reach the
    // wrapped factory.
    EXPECT_EQ(own.createLightSceneNode(database, none), wrapped.node);
    EXPECT_EQ(&own.getTarget(), &wrapped);
}

} // namespace
