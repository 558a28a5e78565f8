// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "engine/scene/AnimationThrottle.h"
#include "engine/scene/GameRootSceneNode.h"
#include "lumora/scene/SceneNodeFlags.h"
#include "support/EngineScope.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::CRootSceneNode;

// The frames (counted from 1) on which the throttle animates, with the time it hands over.
struct Animated {
    int frame;
    float time;
    bool operator==(const Animated& other) const { return frame == other.frame && time == other.time; }
};

// Feeds the same step to the throttle each frame. The gathered time is taken only when Decide says
// yes, so the steps of skipped frames stay in the throttle and come out with the next animated
// one.
std::vector<Animated> run(AnimationThrottle& throttle, int frames, float step) {
    std::vector<Animated> seen;
    for (int frame = 1; frame <= frames; ++frame)
        if (throttle.Decide(step)) seen.push_back({frame, throttle.TakeAccumulated()});
    return seen;
}

class ThrottleTest : public ::testing::Test {
protected:
    // May also be called while a throttle exists: the pause test changes the mode between two runs
    // and expects the same object to follow.
    void setMode(int32_t mode, int32_t period) {
        constants.setInt(ConstantId::AnimationThrottleMode, mode);
        constants.setInt(ConstantId::AnimationThrottlePeriod, period);
    }
    gametest::ConstantsScope constants{ConstantId::AnimationThrottlePeriod};
};

TEST_F(ThrottleTest, ByFramesEveryPeriodthFrameWithTheTimeOfTheSkippedOnes) {
    setMode(AnimationThrottle::kByFrames, 3);
    // The counter starts one short of the period of 3, so frame 1 animates with its own 10. Frames
    // 2 and 3 are skipped, and frame 4 gets 10 + 10 + 10 = 30.
    AnimationThrottle throttle(2.0f);
    EXPECT_EQ(run(throttle, 7, 10.0f), (std::vector<Animated>{{1, 10.0f}, {4, 30.0f}, {7, 30.0f}}));
}

TEST_F(ThrottleTest, ByTimeTheFirstFrameAfterEachPeriodWithoutThePartPastIt) {
    setMode(AnimationThrottle::kByTime, 100);
    AnimationThrottle throttle(50.0f);
    // From 50 the counter goes 66, 82, 98, 114 and passes 100 on frame 4. The 14 past the period
    // stays in the counter, so of the 64 gathered only 50 is handed over.
    const std::vector<Animated> seen = run(throttle, 4, 16.0f);
    EXPECT_EQ(seen, (std::vector<Animated>{{4, 50.0f}}));
    EXPECT_EQ(throttle.GetCounter(), 14.0f);
}

TEST_F(ThrottleTest, PausedKeepsTheTimeForTheNextAnimatedFrame) {
    setMode(AnimationThrottle::kPaused, 1);
    AnimationThrottle throttle(0.0f);
    EXPECT_TRUE(run(throttle, 3, 16.0f).empty());
    setMode(AnimationThrottle::kEveryFrame, 1);
    // Three paused frames gathered 48, and this frame's 16 makes 64.
    EXPECT_EQ(run(throttle, 1, 16.0f), (std::vector<Animated>{{1, 64.0f}}));
}

// A period below 1 would divide by zero at construction and by time: it counts as 1.
TEST_F(ThrottleTest, APeriodOfZeroCountsAsOne) {
    setMode(AnimationThrottle::kByTime, 0);
    EXPECT_EQ(AnimationThrottle::GetPeriod(), 1);
    std::srand(7);
    AnimationThrottle random;
    // A random starting phase lies below the period, and with a period of 1 only 0 is left.
    EXPECT_EQ(random.GetCounter(), 0.0f);
    // Each step exceeds the period of 1, so both frames animate, and each hands over its full
    // 16.5.
    EXPECT_EQ(run(random, 2, 16.5f), (std::vector<Animated>{{1, 16.5f}, {2, 16.5f}}));
    constants.setInt(ConstantId::AnimationThrottlePeriod, -5);
    EXPECT_EQ(AnimationThrottle::GetPeriod(), 1);
}

TEST_F(ThrottleTest, RandomPhasesStayBelowThePeriod) {
    setMode(AnimationThrottle::kByFrames, 4);
    // A fixed seed keeps the fifty phases the same from run to run.
    std::srand(11);
    for (int i = 0; i < 50; ++i) {
        AnimationThrottle throttle;
        EXPECT_GE(throttle.GetCounter(), 0.0f);
        // The period itself is excluded: phases for a period of 4 lie from 0 up to but not
        // including 4.
        EXPECT_LT(throttle.GetCounter(), 4.0f);
    }
}

class GameRootSceneNodeTest : public ThrottleTest {
protected:
    testsupport::EngineScope engine;
};

TEST_F(GameRootSceneNodeTest, TheRootAnimatesOnlyOnThrottledFramesWithTheGatheredTime) {
    setMode(AnimationThrottle::kByFrames, 3);
    boost::intrusive_ptr<GameRootSceneNode> root(new GameRootSceneNode(CColladaDatabase()));
    // Replaces the throttle the root was built with by one of known phase, so that frame 1 is sure
    // to animate.
    root->GetThrottle() = AnimationThrottle(2.0f);
    boost::intrusive_ptr<scenetest::RecordingAnimator> animator(new scenetest::RecordingAnimator());
    root->addAnimator(animator);
    std::vector<Animated> seen;
    for (int frame = 1; frame <= 4; ++frame) {
        // The animator's record grows only when the root passes the frame on, which is how a
        // skipped frame is told from an animated one.
        const size_t before = animator->animated.size();
        root->animateAnimators(16);
        if (animator->animated.size() > before) seen.push_back({frame, float(root->getLastAnimationTime())});
    }
    // Frames 2 and 3 are held back, so frame 4 carries 3 * 16 = 48.
    EXPECT_EQ(seen, (std::vector<Animated>{{1, 16.0f}, {4, 48.0f}}));
}

TEST_F(GameRootSceneNodeTest, PausingSwitchesEveryLiveRoot) {
    PauseAnimatedNodes(true); // none alive: nothing happens
    // The sizes and order checked below count from an empty list, so a root left alive elsewhere
    // has to stop the test here.
    ASSERT_TRUE(GameRootSceneNode::GetRootNodes().empty());
    boost::intrusive_ptr<GameRootSceneNode> first(new GameRootSceneNode(CColladaDatabase()));
    boost::intrusive_ptr<GameRootSceneNode> second(new GameRootSceneNode(CColladaDatabase()));
    {
        // Dies at the end of this block. The list holds plain pointers, so a root has to leave it
        // on destruction or the pause below would touch a dead object.
        boost::intrusive_ptr<GameRootSceneNode> gone(new GameRootSceneNode(CColladaDatabase()));
        EXPECT_EQ(GameRootSceneNode::GetRootNodes().size(), 3u);
    }
    EXPECT_EQ(GameRootSceneNode::GetRootNodes(), (std::list<GameRootSceneNode*>{first.get(), second.get()}));

    PauseAnimatedNodes(true);
    for (GameRootSceneNode* root : {first.get(), second.get()}) {
        EXPECT_EQ(root->getAnimationMode(), CRootSceneNode::EAM_DEFERRED);
        EXPECT_EQ(root->getAutomaticCulling(0), lumora::scene::EAC_FRUSTUM_BOX);
        // The qualified call skips any override and reads the base class's own value, which must
        // agree with the virtual answer above.
        EXPECT_EQ(root->ISceneNode::getAutomaticCulling(0), lumora::scene::EAC_FRUSTUM_BOX);
    }
    // Pausing acts on the roots alive at the time of the call. It is not a lasting state, so a
    // root made afterwards starts unpaused.
    boost::intrusive_ptr<GameRootSceneNode> later(new GameRootSceneNode(CColladaDatabase()));
    EXPECT_EQ(later->getAnimationMode(), CRootSceneNode::EAM_IMMEDIATE); // the engine's default

    PauseAnimatedNodes(false);
    EXPECT_EQ(first->getAnimationMode(), CRootSceneNode::EAM_IMMEDIATE);
    EXPECT_EQ(first->getAutomaticCulling(0), lumora::scene::EAC_OFF);
    EXPECT_EQ(first->ISceneNode::getAutomaticCulling(0), lumora::scene::EAC_OFF);
}

} // namespace
