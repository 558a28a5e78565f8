/*
 * Measures frame steps, pauses and stops of the frame timer under two faked clocks. The engine
 * clock moves the virtual time in milliseconds, while the wall clock counts whole seconds and
 * supplies the length of a pause. A test initialises a FrameTimer on the shared engine timer,
 * advances the clocks by hand, calls Update and reads the step since the previous reading.
 */
#include "core/app/FrameTimer.h"

#include "support/game/FakeEngineClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kept outside the fixture because the clock is handed over as a plain function, which carries no
// state of its own. SetUp resets it for each test.
time_t fakeWallSeconds = 0;
time_t fakeWallClock() {
    return fakeWallSeconds;
}

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeWallSeconds = 1700000000;
        FrameTimer::SetWallClock(&fakeWallClock);
        timer_ = new lumora::CTimer();
        timer_->setTime(0);
    }
    // The wall clock setting is static and outlives the fixture, so the fake is taken out again.
    void TearDown() override { FrameTimer::SetWallClock(nullptr); }

    void advance(uint64_t milliseconds) { clock_.advance(milliseconds); }

    // Built with the fixture, before SetUp creates the engine timer, so that the timer starts out
    // on the fake clock.
    gametest::FakeEngineClock clock_{1000000};
    boost::intrusive_ptr<lumora::CTimer> timer_;
};

TEST_F(FrameTimerTest, ElapsedIsTheStepOfTheVirtualAndTheRealTime) {
    FrameTimer frame;
    ASSERT_TRUE(frame.Init(timer_));
    advance(16);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 16u);
    EXPECT_EQ(frame.GetElapsedReal(), 16u);
    advance(40);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 40u);
    // Gesture time accumulates over updates while the elapsed time is replaced: 16 + 40 = 56 ms.
    EXPECT_FLOAT_EQ(frame.GetGestureSeconds(), 0.056f);
}

TEST_F(FrameTimerTest, AWrapOfTheVirtualTimeGivesTheTrueStep) {
    // Six milliseconds before the 32-bit counter wraps. Eleven more bring it to 5, and the
    // unsigned difference 5 - 4294967290 is 11 again.
    timer_->setTime(4294967290u);
    FrameTimer frame;
    ASSERT_TRUE(frame.Init(timer_));
    advance(11);
    ASSERT_EQ(timer_->getTime(), 5u);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 11u);
    EXPECT_FLOAT_EQ(frame.GetGestureSeconds(), 0.011f);
}

TEST_F(FrameTimerTest, ResumingAfterTenSecondsAddsTenThousandMilliseconds) {
    FrameTimer frame;
    ASSERT_TRUE(frame.Init(timer_));
    advance(500);
    frame.Pause();
    const uint32_t stoppedAt = timer_->getTime();
    // Both clocks move by the same ten seconds, but only the wall clock's may count. The next step
    // is the 500 ms before the pause plus 10000, not 20500.
    fakeWallSeconds += 10;
    advance(10000); // the engine clock runs on, the stopped virtual time does not
    frame.Resume();
    EXPECT_EQ(timer_->getTime(), stoppedAt + 10000u);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 10500u);
}

TEST_F(FrameTimerTest, AStoppedTimerKeepsItsGameTimeUntilStarted) {
    FrameTimer frame;
    ASSERT_TRUE(frame.Init(timer_));
    // Unlike a pause, a stop is not made up for later: its 100 ms are lost and only the 30 ms
    // after the start are counted.
    frame.StopTimer();
    advance(100);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 0u);
    frame.StartTimer();
    advance(30);
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 30u);
}

// The clock is the process's: a game ended while paused or loading must not leave the next one stopped.
TEST_F(FrameTimerTest, ReleasedItLeavesTheProcessClockAsItFoundIt) {
    struct Case {
        const char* what;
        std::vector<void (FrameTimer::*)()> calls;
    };
    const Case cases[] = {
        {"paused", {&FrameTimer::Pause}},
        {"stopped for loading", {&FrameTimer::StopTimer}},
        {"stopped, then paused", {&FrameTimer::StopTimer, &FrameTimer::Pause}},
        {"paused and resumed", {&FrameTimer::Pause, &FrameTimer::Resume}},
        {"started while running", {&FrameTimer::StartTimer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope destroys the frame timer before the checks. Its stops and starts may
            // be unbalanced at that point, so the cleanup has to fit each sequence; one start too
            // many or too few would show in the next timer.
            FrameTimer frame;
            ASSERT_TRUE(frame.Init(timer_));
            for (auto call : c.calls)
                (frame.*call)();
        }
        EXPECT_FALSE(timer_->isStopped());
        FrameTimer next;
        ASSERT_TRUE(next.Init(timer_));
        advance(25);
        next.Update();
        EXPECT_EQ(next.GetElapsed(), 25u);
    }
}

TEST_F(FrameTimerTest, WithoutATimerNothingIsMeasured) {
    FrameTimer frame;
    EXPECT_FALSE(frame.Init(boost::intrusive_ptr<lumora::CTimer>()));
    frame.Update();
    EXPECT_EQ(frame.GetElapsed(), 0u);
}

} // namespace
