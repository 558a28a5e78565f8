/*
 * Tests the engine timer against a clock that the tests move by hand, then the printer without a
 * logger and the system description. The speed, stop count and clock belong to the static Timer
 * and not to one CTimer, so the fixture has to put them back after each test. Virtual time follows
 * the clock only through tick, which is why the tests advance the clock, tick and then read.
 */
#include "lumora/core/Timer.h"

#include "lumora/core/OSOperator.h"
#include "lumora/core/Printer.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

namespace {

using lumora::os::Timer;

uint64_t fakeMicroseconds = 0;

uint64_t fakeClock() {
    return fakeMicroseconds;
}

// Runs each test on a fake clock at 1,000 s, with a fresh timer at virtual time 0 and speed 1.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1,000,000,000 microseconds are 1,000 s. The fake clock goes in before the timer is made
        // and set to 0, so that zero is measured against it.
        fakeMicroseconds = 1000000000;
        Timer::setClock(&fakeClock);
        timer_ = new lumora::CTimer();
        timer_->setSpeed(1.0f);
        timer_->setTime(0);
    }
    void TearDown() override {
        // A test may end with stops still open, and each needs its own start. The check comes
        // first because a start on a running timer would stop it.
        while (Timer::isStopped())
            Timer::startTimer();
        Timer::setSpeed(1.0f);
        Timer::setClock(nullptr);
    }

    static void advanceMs(uint64_t milliseconds) { fakeMicroseconds += milliseconds * 1000; }

    boost::intrusive_ptr<lumora::CTimer> timer_;
};

TEST_F(TimerTest, VirtualTimeAdvancesOnlyWhenTicked) {
    advanceMs(500);
    EXPECT_EQ(timer_->getTime(), 0u);
    timer_->tick();
    EXPECT_EQ(timer_->getTime(), 500u);
    advanceMs(5000);
    EXPECT_EQ(timer_->getTime(), 500u);
    // Real time is read without a tick: 1,000,000 ms at the start plus 500 and 5000.
    EXPECT_EQ(timer_->getRealTime(), 1000000u + 5500u);
}

TEST_F(TimerTest, EachTickRaisesTheTickCount) {
    const uint32_t before = Timer::getTickCount();
    timer_->tick();
    timer_->tick();
    EXPECT_EQ(Timer::getTickCount(), before + 2);
}

TEST_F(TimerTest, NestedStopsNeedAsManyStarts) {
    advanceMs(100);
    timer_->tick();
    timer_->stop();
    timer_->stop();
    advanceMs(300);
    timer_->tick();
    EXPECT_TRUE(timer_->isStopped());
    EXPECT_EQ(timer_->getTime(), 100u);
    timer_->start();
    EXPECT_TRUE(timer_->isStopped());
    advanceMs(300);
    timer_->tick();
    EXPECT_EQ(timer_->getTime(), 100u);
    timer_->start();
    EXPECT_FALSE(timer_->isStopped());
    // The time spent stopped never reaches the virtual clock.
    advanceMs(50);
    timer_->tick();
    EXPECT_EQ(timer_->getTime(), 150u);
}

TEST_F(TimerTest, AStartOnARunningTimerStopsIt) {
    advanceMs(200);
    timer_->tick();
    timer_->start();
    EXPECT_TRUE(timer_->isStopped());
    // Stopped by a start, the clock answers its base: the running time since the last setTime is not in it.
    EXPECT_EQ(timer_->getTime(), 0u);
    // A stop evens out the extra start, as the two work against each other on one count.
    timer_->stop();
    EXPECT_FALSE(timer_->isStopped());
}

TEST_F(TimerTest, SpeedTwoRebasesWithoutAJump) {
    advanceMs(1000);
    timer_->tick();
    ASSERT_EQ(timer_->getTime(), 1000u);
    timer_->setSpeed(2.0f);
    EXPECT_EQ(timer_->getTime(), 1000u);
    advanceMs(250);
    timer_->tick();
    // 1000 + 250 x 2 = 1500. Had the speed applied to the time already run, it would be 2500.
    EXPECT_EQ(timer_->getTime(), 1500u);
    EXPECT_FLOAT_EQ(timer_->getSpeed(), 2.0f);
}

TEST_F(TimerTest, ANegativeSpeedFreezesVirtualTime) {
    timer_->setSpeed(-3.0f);
    // A negative speed is held at 0, which freezes the time without counting as a stop.
    EXPECT_EQ(timer_->getSpeed(), 0.0f);
    advanceMs(400);
    timer_->tick();
    EXPECT_EQ(timer_->getTime(), 0u);
    EXPECT_FALSE(timer_->isStopped());
}

TEST_F(TimerTest, SetTimeKeepsTheStopCount) {
    timer_->stop();
    timer_->setTime(7000);
    EXPECT_TRUE(timer_->isStopped());
    EXPECT_EQ(timer_->getTime(), 7000u);
    // One start is enough, since setTime neither added to the count nor cleared it.
    timer_->start();
    advanceMs(10);
    timer_->tick();
    EXPECT_EQ(timer_->getTime(), 7010u);
}

TEST(PrinterTest, WithoutALoggerTheLevelIsFourAndMessagesAreDropped) {
    // The test depends on no earlier one having left a logger in place.
    ASSERT_EQ(lumora::os::Printer::getLogger(), nullptr);
    EXPECT_EQ(lumora::os::Printer::getLogLevel(), 4);
    lumora::os::Printer::log("dropped", 3);
    lumora::os::Printer::logf(3, "dropped %d", 1);
}

TEST(OSOperatorTest, KeepsTheSystemTextWideAndReportsTheClockRate) {
    boost::intrusive_ptr<lumora::COSOperator> os(new lumora::COSOperator("macosx - TWF"));
    EXPECT_STREQ(os->getOperatingSystemVersion(), L"macosx - TWF");
    int32_t rate = -1;
    ASSERT_TRUE(os->getClockRate(&rate));
    EXPECT_GT(rate, 0);
    // The rate is optional; a null pointer still gets the answer true.
    EXPECT_TRUE(os->getClockRate(nullptr));
}

} // namespace
