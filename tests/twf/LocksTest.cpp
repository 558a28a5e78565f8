/*
 * Checks the locks and the condition variable from two sides: what the owning thread may do, and
 * what another thread can get meanwhile. Attempts from outside go through onOtherThread(), which
 * runs a body on a thread of its own and hands back its answer, so the checks stay on the test's
 * thread. Timed waits are measured against a lower bound slightly under the time-out and a
 * generous upper one.
 */
#include "support/ElapsedMs.h"
#include "support/ThreadState.h"
#include "support/WebToolsFixture.h"
#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/ReadWriteLock.h"
#include "twf/thread/SpinLock.h"
#include "twf/thread/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <iterator>
#include <thread>

namespace {

// Runs `body` on another thread and answers its result; a body that never returns fails the test.
template <typename Body> auto onOtherThread(Body body) {
    // The async policy forces a real thread. The default policy may defer the body and run it in
    // the caller, and then the ownership checks would test the wrong thread.
    auto result = std::async(std::launch::async, body);
    EXPECT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return result.get();
}

using testsupport::elapsedMs;

// Surplus unlocks must not pile up as credit or debt: after two of them a single lock() takes the
// lock. It also stays taken after the locking thread has ended, until this thread frees it.
TEST(SpinLockTest, UnlockOfAFreeLockLeavesItFree) {
    twf::SpinLock lock;
    lock.unlock();
    lock.unlock();
    EXPECT_TRUE(onOtherThread([&] {
        lock.lock();
        return true;
    }));
    lock.unlock(); // any thread may release it
    EXPECT_TRUE(onOtherThread([&] {
        lock.lock();
        lock.unlock();
        return true;
    }));
}

// Four threads add 20000 each, 80000 together. Increments made without the lock could overwrite
// one another and leave a smaller sum.
TEST(SpinLockTest, KeepsACounterConsistentUnderContention) {
    twf::SpinLock lock;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                twf::ScopedLock<twf::SpinLock> hold(lock);
                ++counter;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
}

// Two holds need two unlocks: after the first the owner still has one, so another thread's
// tryLock() fails.
TEST(MutexTest, RecursiveMutexStaysHeldUntilUnlockedAsOftenAsLocked) {
    twf::Mutex mutex(twf::Mutex::kRecursive);
    mutex.lock();
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
    EXPECT_FALSE(onOtherThread([&] { return mutex.tryLock(); }));
    mutex.unlock();
    EXPECT_TRUE(onOtherThread([&] {
        const bool taken = mutex.tryLock();
        // Released by the thread that took it, since a mutex belongs to its locker.
        if (taken) mutex.unlock();
        return taken;
    }));
}

// With kind 0 the owner's second attempt is refused; only tryLock() can show this, as a second
// lock() might never return.
TEST(MutexTest, DefaultMutexIsNotTakenTwiceByItsOwner) {
    twf::Mutex mutex(0);
    mutex.lock();
    EXPECT_FALSE(mutex.tryLock());
    mutex.unlock();
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
}

TEST(ConditionTest, DeadlineCarriesWholeSecondsFromTheSubSecondPart) {
    // 10.999999 s + 1.5 s = 12.499999 s
    const timespec deadline = twf::Condition::deadlineFrom(timeval{10, 999999}, 1500);
    EXPECT_EQ(deadline.tv_sec, 12);
    EXPECT_EQ(deadline.tv_nsec, 499999000L);
    // A whole number of seconds must leave 0 nanoseconds, for POSIX timed waits refuse a tv_nsec
    // of 1000000000 or more.
    const timespec exact = twf::Condition::deadlineFrom(timeval{3, 0}, 2000);
    EXPECT_EQ(exact.tv_sec, 5);
    EXPECT_EQ(exact.tv_nsec, 0L);
}

TEST(ConditionTest, TimedWaitWithoutSignalAnswersFalseAfterTheTimeOut) {
    twf::Mutex mutex;
    twf::Condition condition(mutex);
    mutex.lock();
    const int64_t startUs = twf::getMicroseconds();
    EXPECT_FALSE(condition.wait(60));
    const int64_t waitedMs = elapsedMs(startUs);
    // A wait that timed out still comes back holding the mutex, so it has to be unlocked here.
    mutex.unlock();
    EXPECT_GE(waitedMs, 55);
    EXPECT_LT(waitedMs, 5000);
}

TEST(ConditionTest, SignalWakesTheWaiter) {
    twf::Mutex mutex;
    twf::Condition condition(mutex);
    bool ready = false;
    mutex.lock();
    // The signaller gets the mutex only once the waiter has released it inside wait().
    std::thread signaller([&] {
        twf::ScopedLock<twf::Mutex> hold(mutex);
        ready = true;
        condition.signal();
    });
    bool woken = true;
    // The flag decides, not the wake-up, because a condition may wake without a signal. A time-out
    // clears woken and ends the loop, so a lost signal fails the test and does not hang it.
    while (!ready && woken)
        woken = condition.wait(20000);
    mutex.unlock();
    signaller.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(ready);
}

TEST(ReadWriteLockTest, WriterTimesOutWhileReadersHoldAndLeavesTheCountUnchanged) {
    twf::ReadWriteLock lock;
    ASSERT_TRUE(lock.lockRead());
    // This hold outlives the thread that took it: the lock counts holds, and the count stays at 2
    // through the writer's failed attempt.
    ASSERT_TRUE(onOtherThread([&] { return lock.lockRead(); }));
    ASSERT_EQ(lock.readHolds(), 2);
    const int64_t startUs = twf::getMicroseconds();
    EXPECT_FALSE(onOtherThread([&] { return lock.lockWrite(100); }));
    const int64_t waitedMs = elapsedMs(startUs);
    EXPECT_GE(waitedMs, 95);
    EXPECT_LT(waitedMs, 5000);
    EXPECT_EQ(lock.readHolds(), 2);
    EXPECT_EQ(lock.writeDepth(), 0);
}

// One thread holds two writes and a read at once. The other writer is tried after each release and
// gets in only after the third, since the remaining read hold alone still keeps it out.
TEST(ReadWriteLockTest, ReentrantWriterBlocksOtherWritersUntilItsLastRelease) {
    twf::ReadWriteLock lock;
    ASSERT_TRUE(lock.lockWrite());
    ASSERT_TRUE(lock.lockWrite());
    ASSERT_TRUE(lock.lockRead());
    EXPECT_EQ(lock.writeDepth(), 2);
    EXPECT_EQ(lock.readHolds(), 1);
    auto otherWriterGetsIn = [&] {
        return onOtherThread([&] {
            const bool taken = lock.lockWrite(30);
            // Gives back what it took, so that trying does not change the state the next check
            // sees.
            if (taken) lock.unlockWrite();
            return taken;
        });
    };
    EXPECT_FALSE(otherWriterGetsIn());
    EXPECT_TRUE(lock.unlockWrite());
    EXPECT_FALSE(otherWriterGetsIn());
    EXPECT_TRUE(lock.unlockWrite());
    EXPECT_FALSE(otherWriterGetsIn());
    EXPECT_TRUE(lock.unlockRead());
    EXPECT_TRUE(otherWriterGetsIn());
}

TEST(ReadWriteLockTest, ReleasedWriteHoldAdmitsEveryWaitingReader) {
    twf::ReadWriteLock lock;
    ASSERT_TRUE(lock.lockWrite());
    EXPECT_FALSE(onOtherThread([&] { return lock.lockRead(30); }));
    constexpr int kReaders = 3;
    std::atomic<int> entered{0};
    std::atomic<pid_t> ids[kReaders] = {};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            // Published before the lock is asked for, so that the main thread can watch this
            // reader fall asleep. An id of 0 means the reader has not started yet.
            ids[i] = testsupport::CurrentThreadId();
            if (lock.lockRead(20000)) ++entered;
        });
    // Every reader waits, asleep, or one got in.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return entered > 0 || std::all_of(std::begin(ids), std::end(ids), [](const std::atomic<pid_t>& id) {
                   return id != 0 && testsupport::IsAsleep(id);
               });
    }));
    EXPECT_EQ(entered, 0);
    // One release has to wake all three readers; waking a single one would leave the others
    // waiting for their time-out.
    lock.unlockWrite();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(entered, 3);
    EXPECT_EQ(lock.readHolds(), 3);
}

} // namespace
