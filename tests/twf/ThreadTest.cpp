/*
 * Checks the life of a thread: its states, start delay, priority, start and end callbacks,
 * per-thread variables and its entry in a table of limited size. The fixture creates and
 * initialises the globals before each of its tests and deinitialises them afterwards.
 * RecordingThread notes what it sees on entering run(), then calls a body supplied by the test.
 * Tests and bodies signal each other through atomics, and results are mostly read after join(),
 * when the thread can no longer change them.
 */
#include "twf/thread/Thread.h"
#include "twf/core/Globals.h"
#include "twf/thread/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <vector>

namespace {

// No byte is zero, so a block that was merely zeroed can't pass for a copy of this one.
const unsigned char kInitialBlock[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
twf::TlsNode gTwelveBytes(kInitialBlock, sizeof(kInitialBlock));

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        globals_ = &twf::Globals::create(0, nullptr);
        globals_->init();
    }
    void TearDown() override { globals_->deinit(); }
    twf::Globals* globals_ = nullptr;
};

class RecordingThread : public twf::Thread {
public:
    RecordingThread() : twf::Thread(4096) {}
    void run() override {
        // Read on the new thread itself, since the state seen from outside could change at any
        // moment.
        stateInRun = getState();
        runStartedUs = twf::getMicroseconds();
        // Calling an empty std::function throws, so threads without a body skip the call.
        if (body) body();
    }
    std::atomic<int32_t> stateInRun{-1};
    std::atomic<int64_t> runStartedUs{0};
    // Set it before start(): the new thread reads it without a lock.
    std::function<void()> body;
};

TEST_F(ThreadTest, StateGoesFromNotRunningThroughRunningBackToNotRunning) {
    RecordingThread thread;
    EXPECT_EQ(thread.getState(), twf::Thread::STATE_NOT_RUNNING);
    ASSERT_TRUE(thread.start(twf::THREAD_PRIORITY_NORMAL));
    // Read once, so that both comparisons judge the same value even if the thread moves on from
    // starting to running in between.
    const int32_t afterStart = thread.getState();
    EXPECT_TRUE(afterStart == twf::Thread::STATE_STARTING || afterStart == twf::Thread::STATE_RUNNING);
    thread.join();
    EXPECT_EQ(thread.stateInRun, twf::Thread::STATE_RUNNING);
    EXPECT_EQ(thread.getState(), twf::Thread::STATE_NOT_RUNNING);
    // An ended thread object may run again.
    thread.stateInRun = -1;
    // The recorded state was reset to -1 so that a value left by the first run can't satisfy the
    // check after the second.
    ASSERT_TRUE(thread.start(twf::THREAD_PRIORITY_NORMAL));
    thread.join();
    EXPECT_EQ(thread.stateInRun, twf::Thread::STATE_RUNNING);
}

TEST_F(ThreadTest, RunBeginsNoEarlierThanTenMillisecondsAfterCreation) {
    RecordingThread thread;
    // Taken before start(), so the measured span covers the creation as well; both times are in
    // microseconds, making 10000 the ten milliseconds.
    const int64_t startedUs = twf::getMicroseconds();
    ASSERT_TRUE(thread.start(twf::THREAD_PRIORITY_NORMAL));
    thread.join();
    EXPECT_GE(thread.runStartedUs - startedUs, 10000);
}

TEST_F(ThreadTest, PriorityIsClampedToThePolicyRange) {
    RecordingThread thread;
    std::atomic<bool> release{false};
    // Keeps the thread alive while its priority is changed and queried. The release must come
    // before the join, which would otherwise never return.
    thread.body = [&] {
        while (!release)
            twf::Thread::sleep(1);
    };
    ASSERT_TRUE(thread.start(1000));
    int policy = 0;
    sched_param param{};
    // The limits come from the policy of the test's own thread, so the expectations rely on the
    // new thread running under the same one.
    ASSERT_EQ(pthread_getschedparam(pthread_self(), &policy, &param), 0);
    EXPECT_EQ(thread.getCurrentPriority(), sched_get_priority_max(policy));
    thread.setPriority(-1000);
    EXPECT_EQ(thread.getCurrentPriority(), sched_get_priority_min(policy));
    release = true;
    thread.join();
}

// The default policy has a single priority; the real-time ones a range from 1 to 99.
TEST_F(ThreadTest, ClampingHoldsARequestToItsPolicysRange) {
    struct Case {
        int policy;
        int32_t requested;
        int32_t granted;
    };
    // For example, SCHED_RR with 0 is raised to 1, while SCHED_OTHER has only 0 to offer and so
    // turns both 31 and -5 into 0.
    const Case cases[] = {
        {SCHED_FIFO, 1000, 99}, {SCHED_FIFO, -1000, 1}, {SCHED_FIFO, 50, 50}, {SCHED_RR, 64, 64},
        {SCHED_RR, 0, 1},       {SCHED_OTHER, 31, 0},   {SCHED_OTHER, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twf::Thread::clampPriority(c.requested, c.policy), c.granted)
            << "policy " << c.policy << ", " << c.requested;
}

// Registered callbacks stay for the life of the process and run on every later thread, so what they
// record must live as long and take a lock.
std::mutex gCallOrderLock;
std::vector<int> gCallOrder;
void record(int value) {
    std::lock_guard<std::mutex> hold(gCallOrderLock);
    gCallOrder.push_back(value);
}
// The slot pointer is never dereferenced: it carries a small integer, recorded as it is at the
// start and negated at the end.
void recordStart(void* slot) {
    record(static_cast<int>(reinterpret_cast<intptr_t>(slot)));
}
void recordEnd(void* slot) {
    record(-static_cast<int>(reinterpret_cast<intptr_t>(slot)));
}

TEST_F(ThreadTest, CallbacksRunInSlotOrderAtStartAndReverseOrderAtEnd) {
    int slots[3];
    // Values begin at 1 because 0 has no distinct negative, which would make its start and end
    // look alike.
    for (intptr_t i = 0; i < 3; ++i)
        slots[i] = twf::addThreadCallbacks(recordStart, recordEnd, reinterpret_cast<void*>(i + 1));
    // Slots are taken in order after any the process already holds.
    EXPECT_EQ(slots[1], slots[0] + 1);
    EXPECT_EQ(slots[2], slots[1] + 1);
    RecordingThread thread;
    // The comparison below covers the whole list, so entries from earlier threads must go first.
    gCallOrder.clear();
    ASSERT_TRUE(thread.start(twf::THREAD_PRIORITY_NORMAL));
    thread.join();
    EXPECT_EQ(gCallOrder, (std::vector<int>{1, 2, 3, -3, -2, -1}));
}

TEST(ThreadCallbacks, TheSeventeenthRegistrationIsRefused) {
    // A table of its own keeps these sixteen registrations out of the one that real threads use.
    twf::GlobalsBase table;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(table.addThreadCallbacks(recordStart, nullptr, nullptr), i);
    EXPECT_EQ(table.addThreadCallbacks(recordStart, nullptr, nullptr), -1);
}

TEST_F(ThreadTest, EachThreadGetsItsOwnCopyOfARegisteredVariable) {
    auto* mainBlock = static_cast<unsigned char*>(gTwelveBytes.get());
    ASSERT_NE(mainBlock, nullptr);
    EXPECT_EQ(std::memcmp(mainBlock, kInitialBlock, sizeof(kInitialBlock)), 0);
    // Changed before the threads start: if their blocks were copied from this one instead of the
    // initial bytes, they would see 99, not 1.
    mainBlock[0] = 99;

    std::atomic<int> seenFirstByte[2] = {{-1}, {-1}};
    std::atomic<bool> changed{false};
    RecordingThread writer, reader;
    writer.body = [&] {
        auto* block = static_cast<unsigned char*>(gTwelveBytes.get());
        seenFirstByte[0] = block[0];
        block[0] = 42;
        changed = true;
    };
    // The reader first touches its block after the writer has stored 42, so a shared block would
    // show 42 here.
    reader.body = [&] {
        while (!changed)
            twf::Thread::sleep(1);
        seenFirstByte[1] = static_cast<unsigned char*>(gTwelveBytes.get())[0];
    };
    ASSERT_TRUE(writer.start(twf::THREAD_PRIORITY_NORMAL));
    ASSERT_TRUE(reader.start(twf::THREAD_PRIORITY_NORMAL));
    writer.join();
    reader.join();
    EXPECT_EQ(seenFirstByte[0], 1);
    EXPECT_EQ(seenFirstByte[1], 1);
    EXPECT_EQ(mainBlock[0], 99);
}

TEST_F(ThreadTest, JoinReturnsAtOnceForTheMainThreadAndAThreadNeverStarted) {
    globals_->mainThreadObject().join();
    RecordingThread neverStarted;
    neverStarted.join();
    EXPECT_EQ(neverStarted.getState(), twf::Thread::STATE_NOT_RUNNING);
    EXPECT_TRUE(twf::Thread::isMainThread());
}

TEST_F(ThreadTest, AThreadThatFindsTheTableFullRunsUnlisted) {
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    std::vector<std::unique_ptr<RecordingThread>> threads;
    for (int i = 0; i < 20; ++i) {
        threads.push_back(std::make_unique<RecordingThread>());
        threads.back()->body = [&] {
            ++ran;
            while (!release)
                twf::Thread::sleep(1);
        };
        ASSERT_TRUE(threads.back()->start(twf::THREAD_PRIORITY_NORMAL));
    }
    // Counting waits until all twenty bodies are running at once, which also proves that threads
    // without an entry still run.
    while (ran < 20)
        twf::Thread::sleep(1);
    EXPECT_EQ(globals_->threadCount(), twf::GlobalsBase::kMaxThreads);
    release = true;
    for (auto& thread : threads)
        thread->join();
    // All twenty have been joined, so the one entry left belongs to none of them.
    EXPECT_EQ(globals_->threadCount(), 1);
}

} // namespace
