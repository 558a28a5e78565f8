#include "engine/anim/AnimatorRegistry.h"
#include "engine/anim/GameAnimator.h"

#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using lumora::scene::ISceneNode;
using NodePtr = boost::intrusive_ptr<ISceneNode>;
using AnimatorPtr = boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>;

// Reports its goal reached at every step once told to, and counts its own destruction.
class TestAnimator : public GameAnimator {
public:
    explicit TestAnimator(int* destroyed) : destroyed_(destroyed) {}
    ~TestAnimator() override { ++*destroyed_; }

    void animateNode(ISceneNode* node, uint32_t timeMs) override {
        if (done) MarkFinished();
    }

    bool done = false;

private:
    int* destroyed_;
};

// Like the flying pickups' animator: attached without holding its node.
class DetachedTestAnimator : public TestAnimator {
public:
    using TestAnimator::TestAnimator;
    void onAttach(ISceneNode* node) override {}
};

class CountedNode : public lumora::scene::CEmptySceneNode {
public:
    explicit CountedNode(int* destroyed) : CEmptySceneNode(0), destroyed_(destroyed) {}
    ~CountedNode() override { ++*destroyed_; }

private:
    int* destroyed_;
};

class AnimatorRegistryTest : public testing::Test {
protected:
    AnimatorRegistry& registry = AnimatorRegistry::GetInstance();
    NodePtr node{new lumora::scene::CEmptySceneNode(0)};
    int destroyed = 0;

    // Breaks the cycles of animators still attached to the node.
    void TearDown() override {
        if (node) node->removeAnimators();
    }

    // Attached to the node, which then owns it; finished from its next step on.
    template <class Animator> Animator* AttachFinishing() {
        auto* animator = new Animator(&destroyed);
        node->addAnimator(AnimatorPtr(animator));
        animator->done = true;
        return animator;
    }
};

TEST_F(AnimatorRegistryTest, EnrolsForItsWholeLifeAndHoldsItsNodeWhileAttached) {
    auto* animator = new TestAnimator(&destroyed);
    AnimatorPtr held(animator);
    EXPECT_TRUE(registry.IsLive(animator));
    EXPECT_EQ(nullptr, animator->GetNode());

    node->addAnimator(held);
    EXPECT_EQ(node.get(), animator->GetNode());
    EXPECT_EQ(2, node->getReferenceCount());
    node->removeAnimators();
    EXPECT_EQ(nullptr, animator->GetNode());
    EXPECT_EQ(1, node->getReferenceCount());

    held.reset();
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(registry.IsLive(animator));
}

TEST_F(AnimatorRegistryTest, FinishingTwiceLeavesOneEntryAndOnePurgeDetachesIt) {
    TestAnimator* animator = AttachFinishing<TestAnimator>();
    node->animateAnimators(16);
    node->animateAnimators(16);
    EXPECT_TRUE(registry.IsFinished(animator));

    registry.PurgeFinished();
    EXPECT_EQ(1, destroyed);
    EXPECT_TRUE(node->getAnimators().empty());
    EXPECT_FALSE(registry.IsFinished(animator));
    EXPECT_EQ(1, node->getReferenceCount());
    registry.PurgeFinished();
    EXPECT_EQ(1, destroyed);
}

TEST_F(AnimatorRegistryTest, PurgeOfNothingFinishedTouchesNoAnimator) {
    AttachFinishing<TestAnimator>();
    registry.PurgeFinished();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1u, node->getAnimators().size());
}

TEST_F(AnimatorRegistryTest, AnAnimatorHoldingNoNodeIsOnlyForgottenAndStaysOnItsNode) {
    DetachedTestAnimator* animator = AttachFinishing<DetachedTestAnimator>();
    node->animateAnimators(16);
    registry.PurgeFinished();
    EXPECT_FALSE(registry.IsFinished(animator));
    EXPECT_EQ(0, destroyed);
    ASSERT_EQ(1u, node->getAnimators().size());
    EXPECT_EQ(animator, node->getAnimators().front().get());
}

TEST_F(AnimatorRegistryTest, AReferenceHeldElsewhereOutlivesThePurge) {
    TestAnimator* animator = AttachFinishing<TestAnimator>();
    AnimatorPtr kept(animator);
    node->animateAnimators(16);
    registry.PurgeFinished();

    EXPECT_EQ(0, destroyed);
    EXPECT_TRUE(node->getAnimators().empty());
    EXPECT_EQ(nullptr, animator->GetNode());
    EXPECT_FALSE(registry.IsFinished(animator));
    EXPECT_TRUE(registry.IsLive(animator));
    kept.reset();
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(registry.IsLive(animator));
}

TEST_F(AnimatorRegistryTest, AnUnmarkedAnimatorIsLeftByThePurge) {
    TestAnimator* animator = AttachFinishing<TestAnimator>();
    node->animateAnimators(16);
    registry.UnmarkFinished(animator);
    registry.PurgeFinished();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1u, node->getAnimators().size());
}

// The owner strips the node without unmarking first: the destroyed animator must not stay behind for
// the purge to follow (the address sanitizer build catches the use of the freed animator).
TEST_F(AnimatorRegistryTest, AFinishedAnimatorRemovedByItsNodeLeavesThePurgeClean) {
    TestAnimator* animator = AttachFinishing<TestAnimator>();
    AttachFinishing<TestAnimator>();
    node->animateAnimators(16);
    node->removeAnimators();
    EXPECT_EQ(2, destroyed);
    EXPECT_FALSE(registry.IsFinished(animator));
    registry.PurgeFinished();
    EXPECT_EQ(2, destroyed);
}

// The animator may hold its node's last reference: the node goes after the detach, not during it.
TEST_F(AnimatorRegistryTest, ANodeKeptOnlyByItsFinishedAnimatorGoesWithThePurge) {
    int nodesDestroyed = 0;
    node = new CountedNode(&nodesDestroyed);
    AttachFinishing<TestAnimator>();
    node->animateAnimators(16);
    node.reset();
    EXPECT_EQ(0, nodesDestroyed);

    registry.PurgeFinished();
    EXPECT_EQ(1, nodesDestroyed);
    EXPECT_EQ(1, destroyed);
}

} // namespace
