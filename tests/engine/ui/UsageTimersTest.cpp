/*
 * Drives six millisecond counters through running, resetting, loading and saving, with float
 * values checked per counter. The load tests share two helpers: one leaves an archive ready to
 * read from its start, the other gives timers whose counter 5 is running at 7 ms. Loading is not a
 * plain copy, since the last two counters trade places between the saved values and this run, and
 * a short stream must leave the timers as they were.
 */
#include "engine/ui/UsageTimers.h"
#include "engine/save/SaveArchive.h"

#include <gtest/gtest.h>

namespace {

// Six different values, so a counter loaded from the wrong place shows up.
constexpr float kSaved[UsageTimers::kCount] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};

// The first floats of the saved counters, read back from the start.
void writeSavedTimers(SaveArchive& archive, int floatsWritten) {
    archive.Apply(SaveArchive::Stream1);
    for (int i = 0; i < floatsWritten; ++i)
        archive.WriteFloat(kSaved[i]);
    archive.Reset();
    archive.Apply(SaveArchive::Stream1);
}

// Counter 5 has counted 7 ms of this run when the save is read.
UsageTimers timersOfThisRun() {
    UsageTimers timers;
    timers.Start(5);
    timers.Update(7.0f);
    return timers;
}

TEST(UsageTimersTest, RunningCountersAddTheFrameMilliseconds) {
    UsageTimers timers;
    timers.Start(1);
    timers.Start(3);
    timers.Update(16.5f);
    timers.Stop(3);
    timers.Update(1000.0f);
    // Counter 1 ran through both updates, 16.5 + 1000; counter 3 was stopped before the second.
    // Counter 0 never started, and kCount, one past the last index, reads as zero.
    EXPECT_FLOAT_EQ(1016.5f, timers.Get(1));
    EXPECT_FLOAT_EQ(16.5f, timers.Get(3));
    EXPECT_EQ(0.0f, timers.Get(0));
    EXPECT_EQ(0.0f, timers.Get(UsageTimers::kCount));
}

TEST(UsageTimersTest, AResetRunningCounterRestartsAtZeroAndRunsOn) {
    UsageTimers timers;
    timers.Start(2);
    timers.Update(500.0f);
    timers.Reset(2);
    EXPECT_EQ(0.0f, timers.Get(2));
    EXPECT_TRUE(timers.IsRunning(2));
    timers.Update(40.0f);
    EXPECT_FLOAT_EQ(40.0f, timers.Get(2));
}

TEST(UsageTimersTest, TheLoadExchangesTheSessionCountersAndStopsCounterFive) {
    SaveArchive archive(true);
    writeSavedTimers(archive, UsageTimers::kCount);
    UsageTimers timers = timersOfThisRun();
    timers.Load(archive);
    // Counters 0 to 3 take their saved values. Counter 4 takes the 7 ms that counter 5 had
    // counted, counter 5 takes the saved 5 of counter 4, and the saved 6 is dropped.
    const float expected[UsageTimers::kCount] = {1.0f, 2.0f, 3.0f, 4.0f, 7.0f, 5.0f};
    for (int i = 0; i < UsageTimers::kCount; ++i)
        EXPECT_EQ(expected[i], timers.Get(i)) << "counter " << i;
    EXPECT_FALSE(timers.IsRunning(5));
    timers.Update(100.0f);
    EXPECT_EQ(5.0f, timers.Get(5));
}

TEST(UsageTimersTest, AStreamCutInsideTheCountersChangesNothing) {
    // Even with five of six floats present, counter 0 must not take the 1 that could be read:
    // values are applied only once all are in.
    for (int written : {0, 1, 5}) {
        SaveArchive archive(true);
        writeSavedTimers(archive, written);
        UsageTimers timers = timersOfThisRun();
        timers.Load(archive);
        EXPECT_TRUE(archive.HasReadError()) << written;
        EXPECT_EQ(7.0f, timers.Get(5)) << written;
        EXPECT_EQ(0.0f, timers.Get(0)) << written;
        EXPECT_TRUE(timers.IsRunning(5)) << written;
    }
}

TEST(UsageTimersTest, TheSaveWritesTheSixCountersInOrder) {
    UsageTimers timers;
    // Earlier counters keep running while later ones start, so counter 0 gets six updates and
    // counter 5 one: 6, 5, 4, 3, 2, 1.
    for (int i = 0; i < UsageTimers::kCount; ++i) {
        timers.Start(i);
        timers.Update(1.0f); // counter i ends at kCount - i
    }
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1);
    timers.Save(archive);
    archive.Reset();
    archive.Apply(SaveArchive::Stream1);
    for (int i = 0; i < UsageTimers::kCount; ++i) {
        float value = 0.0f;
        archive.ReadFloat(value);
        EXPECT_EQ(float(UsageTimers::kCount - i), value) << i;
    }
    EXPECT_TRUE(archive.IsCurrentStreamReadToEnd());
}

} // namespace
