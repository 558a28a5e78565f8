/*
 * Steps the timed animators by hand, with chosen frame times, on a single empty node and checks
 * the path, the moment of arrival and the callbacks. Each test attaches an animator, calls
 * animateAnimators frame by frame and then compares the node's position, rotation or flags.
 * Finishing takes two stages: the animator is first marked in the shared AnimatorRegistry, and
 * PurgeFinished later takes it off the node. The fly-to animator is the exception, as it goes on
 * calling back and is never marked finished in its test. Values from the constants table are set
 * in SetUp or at the top of a test, before the animator is made.
 */
#include "support/game/ConstantsScope.h"

#include "engine/anim/AnimatedMoveAnimator.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/anim/HopAnimator.h"
#include "engine/anim/JumpAnimator.h"
#include "engine/anim/MoveToAnimator.h"
#include "engine/anim/RiseAndHideAnimator.h"
#include "game/data/FxInstanceManager.h"
#include "game/economy/FlyToAnimator.h"

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using lumora::core::quaternion;
using lumora::core::vector3df;
using lumora::scene::ISceneNode;
using NodePtr = boost::intrusive_ptr<ISceneNode>;
using AnimatorPtr = boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>;

constexpr float kTolerance = 1e-4f;

// Counts its calls, so that a test can tell one call from one per frame. The node pointer is only
// ever compared.
class CountingCallback : public NodeCallback {
public:
    void OnArrived(const NodePtr& node) override {
        ++calls;
        last = node.get();
    }
    int calls = 0;
    ISceneNode* last = nullptr;
};

// For positions summed up over many frames. Where an animator must land exactly, the tests use
// plain equality instead.
void ExpectAt(const vector3df& expected, const vector3df& actual, float tolerance = kTolerance) {
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

class TimedAnimatorTest : public testing::Test {
protected:
    gametest::ConstantsScope constants{ConstantId::PickupLandFx};
    AnimatorRegistry& registry = AnimatorRegistry::GetInstance();
    NodePtr node{new lumora::scene::CEmptySceneNode(0)};
    std::shared_ptr<CountingCallback> callback = std::make_shared<CountingCallback>();

    // The registry is a singleton, so marks left here would reach the next test. It also runs
    // before any fixture member is destroyed, so no animator is left on the node holding pointers
    // to members.
    void TearDown() override {
        node->removeAnimators();
        registry.PurgeFinished();
    }

    // The node's reference is what keeps the animator alive; the returned plain pointer is good
    // until the animator is removed or purged.
    template <class Animator> Animator* Attach(Animator* animator) {
        node->addAnimator(AnimatorPtr(animator));
        return animator;
    }

    // Steps until the callback first runs; the number of steps, or -1 when it never does.
    int StepsToCallback(uint32_t timeMs, int limit) {
        // Counts from 1, so the result is the frame in which the callback ran. Steps made before
        // this call are not included, and the callback must not have run yet, or the first step
        // would be reported.
        for (int step = 1; step <= limit; ++step) {
            node->animateAnimators(timeMs);
            if (callback->calls > 0) return step;
        }
        return -1;
    }
};

TEST_F(TimedAnimatorTest, MoveToFromRestAcceleratesThenBrakesOntoTheTarget) {
    const vector3df target(100.0f, 0.0f, 0.0f);
    Attach(new MoveToAnimator(vector3df(), target, 0.0f, 100.0f, 50.0f, -50.0f, callback));
    constexpr uint32_t kFrameMs = 10;
    constexpr float kFramesPerSecond = 100.0f;
    constexpr float kSpeedChange = 0.5f; // 50 units per second squared over a frame
    // Starts with the speed at rest, so that speeds[n] is the speed over frame n. A move of 0.5
    // units in a 10 ms frame counts as 50 units per second.
    std::vector<float> speeds{0.0f};
    // A thousand frames are ten seconds, far above the 2.83 expected, so a node that never arrives
    // ends the loop and fails the assertion after it.
    for (int step = 1; step <= 1000 && node->getPosition() != target; ++step) {
        const float before = node->getPosition().X;
        node->animateAnimators(kFrameMs);
        speeds.push_back((node->getPosition().X - before) * kFramesPerSecond);
    }
    ASSERT_EQ(target, node->getPosition());
    // Every frame but the arrival speeds up or brakes by the full rate, braking once from halfway on:
    // after sqrt(2) seconds, at 50 * sqrt(2) units per second.
    int brakingFrom = 0;
    // The last frame is left out because it goes exactly onto the target and so may cover an odd
    // remainder. Once brakingFrom is set it stays set, so speeding up again later would fail.
    for (size_t frame = 1; frame + 1 < speeds.size(); ++frame) {
        const float change = speeds[frame] - speeds[frame - 1];
        if (brakingFrom == 0 && change < 0.0f) brakingFrom = static_cast<int>(frame);
        EXPECT_NEAR(brakingFrom == 0 ? kSpeedChange : -kSpeedChange, change, 0.01f) << frame;
    }
    // Half the way is 50 units, and 50 = 25 * t * t gives t = 1.414 s, which is about frame 141.
    // The tolerance is three frames.
    EXPECT_NEAR(std::sqrt(2.0f), brakingFrom / kFramesPerSecond, 0.03f);
    EXPECT_NEAR(50.0f * std::sqrt(2.0f), *std::max_element(speeds.begin(), speeds.end()), 1.0f);
    EXPECT_LE(speeds.size() / kFramesPerSecond, 2.0f * std::sqrt(2.0f));
    // Arriving and calling back are separate frames: the node is on the target already, but the
    // callback runs in the frame after.
    EXPECT_EQ(0, callback->calls);

    node->animateAnimators(kFrameMs);
    EXPECT_EQ(1, callback->calls);
    EXPECT_EQ(node.get(), callback->last);
    registry.PurgeFinished();
    // Purging takes the animator off the node and leaves the node where it arrived.
    EXPECT_TRUE(node->getAnimators().empty());
    EXPECT_EQ(target, node->getPosition());
}

// 11 units at 5.5 per second take two seconds, or 20 frames of 100 ms at 0.55 each. Nineteen are
// checked on the way; of the next two, the first arrives and the second calls back.
TEST_F(TimedAnimatorTest, MoveToAtAConstantSpeedStartsFromItsStart) {
    const vector3df start(1.0f, 2.0f, 0.0f);
    Attach(new MoveToAnimator(start, vector3df(1.0f, 2.0f, -11.0f), 5.5f, 5.5f, 0.0f, 0.0f, callback));
    // Making and attaching the animator already puts the node at the start, before any frame has
    // run.
    EXPECT_EQ(start, node->getPosition());
    for (int step = 1; step <= 19; ++step) {
        node->animateAnimators(100);
        ExpectAt(vector3df(1.0f, 2.0f, -0.55f * step), node->getPosition());
    }
    EXPECT_EQ(2, StepsToCallback(100, 2));
    EXPECT_EQ(vector3df(1.0f, 2.0f, -11.0f), node->getPosition());
}

// Thrown 10 units at 5 units per second under gravity -10: two seconds in the air, launched upwards at
// 10, at the top after one second.
class JumpTest : public TimedAnimatorTest {
protected:
    // Ten units along x at speed 5 give the two seconds of flight that the frame counts in these
    // tests are built on.
    const vector3df target{10.0f, 0.0f, 0.0f};
    JumpAnimator* jump(bool orient) {
        return Attach(new JumpAnimator(vector3df(), target, 5.0f, -10.0f, orient, callback));
    }
};

TEST_F(JumpTest, LandsOnTheTargetByItsFlightTimeTiltedHalfwayAtTheTop) {
    jump(true);
    // Four frames of 250 ms make one second, the top of the flight.
    for (int step = 1; step <= 4; ++step)
        node->animateAnimators(250);
    EXPECT_GT(node->getPosition().Y, 1.0f);
    // Halfway between leaning 27 degrees forward and 27 degrees back: a quarter turn about z, after the
    // half turn about y that heads along +x.
    const float half = std::sqrt(0.5f);
    EXPECT_TRUE(quaternion(half, half, 0.0f, 0.0f).equals(node->getRotation(), kTolerance))
        << node->getRotation().X << " " << node->getRotation().Y << " " << node->getRotation().Z << " "
        << node->getRotation().W;

    node->animateAnimators(250);
    node->animateAnimators(250);
    // At 1.5 seconds the node is still under way. The callback then comes on the second further
    // frame, the eighth in all, when the two seconds are up.
    EXPECT_NE(target, node->getPosition());
    EXPECT_EQ(2, StepsToCallback(250, 2));
    EXPECT_EQ(target, node->getPosition());
    EXPECT_EQ(1, callback->calls);
}

TEST_F(JumpTest, ALateFrameClosesTheGapWithinTheFrame) {
    jump(false);
    for (int step = 1; step <= 6; ++step)
        node->animateAnimators(250);
    // Makes sure that there is still a gap to close, as the test would otherwise prove nothing.
    EXPECT_LT(node->getPosition().X, 9.0f);
    // 1.5 s plus 1 s is half a second more than the flight takes; the node must stop on the target
    // and not fly past it.
    node->animateAnimators(1000);
    EXPECT_EQ(target, node->getPosition());
}

TEST_F(JumpTest, WithoutOrientTheRotationIsLeftAlone) {
    // A quarter turn about y, which differs both from no rotation and from the half turn that an
    // orienting jump would set.
    const quaternion turned(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    node->setRotation(turned);
    jump(false);
    // Two seconds are about 20 frames of 100 ms, so 30 leave some room. Only the fact that the
    // jump ended matters here.
    EXPECT_GT(StepsToCallback(100, 30), 0);
    EXPECT_EQ(turned, node->getRotation());
}

// With no horizontal distance the flight time is 0 / 5 = 0. A frame of 0 ms leaves the node at its
// start, and the first frame with any time puts it on the target, with no arc in between.
TEST_F(JumpTest, StraightUpLandsAtTheFirstStepThatTakesTime) {
    const vector3df above(0.0f, 5.0f, 0.0f);
    Attach(new JumpAnimator(vector3df(), above, 5.0f, -10.0f, true, callback));
    node->animateAnimators(0);
    EXPECT_EQ(vector3df(), node->getPosition());
    node->animateAnimators(16);
    EXPECT_EQ(above, node->getPosition());
}

// Hops 2 high at 0.01 units per millisecond; from 6 units on, in two bounces.
class HopTest : public TimedAnimatorTest {
protected:
    // At 0.01 units per millisecond the 10 unit hop takes 1000 ms, or 20 frames, and the 4 unit
    // hop takes 400 ms, or 8 frames.
    void SetUp() override {
        constants.setFloat(ConstantId::HopHeight, 2.0f);
        constants.setFloat(ConstantId::HopSpeed, 0.01f);
        constants.setFloat(ConstantId::HopDistanceLimit, 6.0f);
    }

    // The highest lift before and after the halfway mark, hopping in 50 ms frames until finished.
    std::pair<float, float> Hop(const vector3df& target) {
        HopAnimator* hop = Attach(new HopAnimator(vector3df(), target));
        std::pair<float, float> highest(0.0f, 0.0f);
        for (int step = 0; step < 100 && !registry.IsFinished(hop); ++step) {
            // The half is judged by x before the step, so targets have to lie along +x, and a
            // frame that crosses the middle counts towards the first half.
            const bool firstHalf = node->getPosition().X < target.X / 2.0f;
            node->animateAnimators(50);
            float& half = firstHalf ? highest.first : highest.second;
            half = std::max(half, node->getPosition().Y);
        }
        EXPECT_TRUE(registry.IsFinished(hop));
        return highest;
    }
};

TEST_F(HopTest, PastTheLimitBouncesTwiceTheSecondHalfAsHigh) {
    const std::pair<float, float> highest = Hop(vector3df(10.0f, 0.0f, 0.0f));
    // The tight tolerance works because a frame falls on each peak: a bounce lasts 500 ms and its
    // middle comes after five frames of 50 ms.
    EXPECT_NEAR(2.0f, highest.first, kTolerance);
    EXPECT_NEAR(1.0f, highest.second, kTolerance);
    ExpectAt(vector3df(10.0f, 0.0f, 0.0f), node->getPosition());
}

TEST_F(HopTest, BelowTheLimitMakesOneHopOfHalfTheHeight) {
    const std::pair<float, float> highest = Hop(vector3df(4.0f, 0.0f, 0.0f));
    // The one peak lies at the halfway mark, at x = 2, where rounding could put it in either half,
    // hence the larger of the two.
    EXPECT_NEAR(1.0f, std::max(highest.first, highest.second), kTolerance);
    ExpectAt(vector3df(4.0f, 0.0f, 0.0f), node->getPosition());
}

// Start and target coincide, so the hop has no length to divide by. It has to finish in its first
// frame, with the node still exactly on the spot.
TEST_F(HopTest, WithNothingToCoverItLandsOnTheTarget) {
    const vector3df spot(2.0f, 0.0f, 3.0f);
    node->setPosition(spot);
    HopAnimator* hop = Attach(new HopAnimator(spot, spot));
    node->animateAnimators(50);
    EXPECT_EQ(spot, node->getPosition());
    EXPECT_TRUE(registry.IsFinished(hop));
}

// Rises 0.01 per millisecond, so 0.3 in each 30 ms frame. Three frames make 90 ms, still below the
// duration of 100.
TEST_F(TimedAnimatorTest, RiseAndHideRisesUntilItsDurationThenHides) {
    constants.setFloat(ConstantId::PickUpRaiseDuration, 100.0f);
    constants.setFloat(ConstantId::PickUpRaiseSpeed, 0.01f);
    RiseAndHideAnimator* rise = Attach(new RiseAndHideAnimator());
    for (int step = 1; step <= 3; ++step) {
        node->animateAnimators(30);
        EXPECT_NEAR(0.3f * step, node->getPosition().Y, kTolerance);
        EXPECT_TRUE(node->getFlags() & lumora::scene::ESNF_VISIBLE);
        EXPECT_FALSE(registry.IsFinished(rise));
    }
    node->animateAnimators(30);
    // The fourth frame reaches 120 ms and passes the duration. It hides the node without lifting
    // it further, so the height stays at 0.9.
    EXPECT_NEAR(0.9f, node->getPosition().Y, kTolerance);
    EXPECT_FALSE(node->getFlags() & lumora::scene::ESNF_VISIBLE);
    EXPECT_TRUE(registry.IsFinished(rise));
    registry.PurgeFinished();
    EXPECT_TRUE(node->getAnimators().empty());
}

// Moves a character's node by its timeline; the jump key comes from the player's handler.
class FakeCharacter : public JumpingCharacter {
public:
    ISceneNode* GetSceneNode() const override { return node.get(); }
    float GetAnimationLength() const override { return length; }
    float GetAnimationTime() const override { return time; }
    void PlayJumpLocked(ClipEndHandler onClipEnd) override { handler = std::move(onClipEnd); }

    NodePtr node;
    float length = 1000.0f;
    float time = 0.0f;
    ClipEndHandler handler;
};

TEST_F(TimedAnimatorTest, AnimatedMoveFollowsTheJumpClipAndEndsWithIt) {
    // Has to differ from 0, the initial value of endedWith, for the checks below to notice the
    // call.
    constexpr int32_t kJumpKey = 23;
    auto character = std::make_shared<FakeCharacter>();
    character->node = node;
    node->setPosition(vector3df(1.0f, 0.0f, 1.0f));
    int endedWith = 0;
    auto ended = std::make_shared<AnimatedMoveAnimator::EndCallback>([&](int32_t key) { endedWith = key; });
    // The vector is an offset, not a place: from (1, 0, 1) it leads to (5, 0, 1).
    auto* move = Attach(new AnimatedMoveAnimator(character, vector3df(4.0f, 0.0f, 0.0f), ended));
    // The handler is there as soon as the animator is attached, so the jump clip has been started
    // by then.
    ASSERT_TRUE(character->handler);

    // Half of the 1000 ms clip gives half of the offset, 1 + 4 * 0.5 = 3. The 16 ms frame time has
    // no part in it.
    character->time = 500.0f;
    node->animateAnimators(16);
    ExpectAt(vector3df(3.0f, 0.0f, 1.0f), node->getPosition());
    // The clip time drops back, yet the node stays at 3: progress is not undone. At 750 it goes on
    // to 1 + 4 * 0.75 = 4.
    character->time = 300.0f;
    node->animateAnimators(16);
    ExpectAt(vector3df(3.0f, 0.0f, 1.0f), node->getPosition());
    character->time = 750.0f;
    node->animateAnimators(16);
    ExpectAt(vector3df(4.0f, 0.0f, 1.0f), node->getPosition());

    // The key puts the node on its goal at once, but the end callback waits for the next frame,
    // which also marks the animator finished.
    EXPECT_TRUE(character->handler(kJumpKey));
    EXPECT_EQ(vector3df(5.0f, 0.0f, 1.0f), node->getPosition());
    EXPECT_EQ(0, endedWith);
    node->animateAnimators(16);
    EXPECT_EQ(kJumpKey, endedWith);
    EXPECT_TRUE(registry.IsFinished(move));

    // The player keeps its handler after the animator is gone.
    registry.PurgeFinished();
    EXPECT_TRUE(node->getAnimators().empty());
    node->setPosition(vector3df());
    // A late key must not reach the purged animator. The handler still answers true, and the node
    // stays where it was put.
    EXPECT_TRUE(character->handler(kJumpKey));
    EXPECT_EQ(vector3df(), node->getPosition());
}

class FlyToTest : public TimedAnimatorTest {
protected:
    void SetUp() override {
        ConstantsTable::GetInstance().GetMutable(ConstantId::PickupLandFx)->SetString("pickup_land");
    }
    // Belongs to the derived fixture and so is destroyed before the node in the base. TearDown has
    // removed the animator, which holds a pointer to it, before that.
    FxInstanceManager effects_;
};

TEST_F(FlyToTest, SpawnsTheLandingEffectOnceThenCallsBackEachFrame) {
    const vector3df target(4.0f, 0.0f, 0.0f);
    FlyToAnimator* fly = Attach(new FlyToAnimator(vector3df(), target, callback, &effects_));
    // Up 0.8 in 0.2 s, then sqrt(0.45 / 20) = 0.15 s down to 0.35 above the target.
    const int arrival = StepsToCallback(10, 100) - 1;
    EXPECT_NEAR(35, arrival, 2);
    // The node is not moved onto the target: it ends about 0.35 above it, while the effect further
    // down appears at the target itself.
    EXPECT_NEAR(0.35f, node->getPosition().Y, 0.1f);
    EXPECT_NEAR(target.X, node->getPosition().X, 0.2f);

    // A reference to the manager's own list, so the second size check also sees what the later
    // frames would add.
    const auto& spawned = effects_.GetSpawnedEffects();
    ASSERT_EQ(1u, spawned.size());
    EXPECT_EQ("pickup_land", spawned[0].templateName);
    EXPECT_EQ(target, spawned[0].position);

    for (int step = 0; step < 3; ++step)
        node->animateAnimators(10);
    // One call from the arrival and one from each of the three further frames, but still a single
    // effect.
    EXPECT_EQ(4, callback->calls);
    EXPECT_EQ(1u, spawned.size());
    EXPECT_FALSE(registry.IsFinished(fly));
    // The animator has let go of its node yet is not marked finished, so purging would not take it
    // off; here TearDown removes it.
    EXPECT_EQ(nullptr, fly->GetNode());
}

TEST_F(FlyToTest, ALevelArcFallsInNoTime) {
    // The top of the arc lies 0.35 above the target: 0.2 s up, no time down.
    Attach(new FlyToAnimator(vector3df(), vector3df(1.0f, 0.45f, 0.0f), callback, &effects_));
    // 0.2 s are 20 frames. The fall takes zero time, so any division by it would show up as a
    // height that is not finite.
    EXPECT_NEAR(20, StepsToCallback(10, 100) - 1, 2);
    EXPECT_TRUE(std::isfinite(node->getPosition().Y));
}

} // namespace
