#include "twf/task/Task.h"
#include "support/ElapsedMs.h"
#include "support/ThreadState.h"
#include "support/WebToolsFixture.h"
#include "twf/task/TaskBlockPool.h"
#include "twf/task/TaskDirector.h"
#include "twf/task/TaskHandler.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test uses kinds of its own, so that the process-wide managers start empty.
struct OrderKind {};
struct ProducersKind {};
struct BudgetKind {};
struct EmptyKind {};
struct DrainKind {};
struct HandlerKind {};

using testsupport::elapsedMs;

TEST(TaskTest, ExecutedTaskRunsItsFunctionAndCompletes) {
    int runs = 0;
    twf::Task* task = twf::makeTask([&] { ++runs; }, false);
    task->execute();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(task->state(), twf::Task::DONE);
    // Completed before anybody waited: no wait objects are made.
    EXPECT_TRUE(task->wait(0));
    EXPECT_FALSE(task->hasWaitObjects());
    delete task;
}

TEST(TaskTest, WaitOnATaskNeverExecutedTimesOut) {
    twf::Task* task = twf::makeTask([] {}, false);
    const int64_t startUs = twf::getMicroseconds();
    EXPECT_FALSE(task->wait(50));
    const int64_t waitedMs = elapsedMs(startUs);
    EXPECT_GE(waitedMs, 45);
    EXPECT_LT(waitedMs, 5000);
    delete task;
}

TEST(TaskTest, WaiterBlockedBeforeExecutionIsWokenByCompletion) {
    twf::Task* task = twf::makeTask([] {}, false);
    const pid_t waiter = testsupport::CurrentThreadId();
    std::thread executor([&] {
        // Executed once the waiter is registered and asleep in its wait.
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return task->state() == twf::Task::WAITER_REGISTERED && testsupport::IsAsleep(waiter); }));
        task->execute();
    });
    EXPECT_TRUE(task->wait(20000));
    executor.join();
    EXPECT_TRUE(task->hasWaitObjects());
    EXPECT_EQ(task->state(), twf::Task::DONE);
    delete task;
}

TEST(TaskTest, DeletedTasksReturnTheirBlocksToThePool) {
    twf::TaskBlockPool& pool = twf::TaskBlockPool::getInstance();
    delete twf::makeTask([] {}, false); // fills the pool with at least a task and a runnable block
    const size_t freeBefore = pool.freeBlocks();
    ASSERT_GE(freeBefore, 2u);
    twf::Task* task = twf::makeTask([] {}, false);
    EXPECT_EQ(pool.freeBlocks(), freeBefore - 2);
    delete task;
    EXPECT_EQ(pool.freeBlocks(), freeBefore);
}

TEST(TaskTest, BlocksHandedOutConcurrentlyAreDistinct) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<bool> clash{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                auto* block = static_cast<int*>(twf::TaskBlockPool::getInstance().acquire());
                *block = t;
                std::this_thread::yield();
                if (*block != t) clash = true;
                twf::TaskBlockPool::getInstance().recycle(block);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(clash);
}

TEST(TaskManagerTest, TasksComeOutInPushOrder) {
    auto& manager = twf::TaskManager<OrderKind>::GetInstance();
    std::string order;
    for (char name : std::string("ABC"))
        twf::TaskDefaultBehavior<OrderKind>::Push(twf::makeTask([&order, name] { order += name; }, true));
    EXPECT_EQ(manager.queuedCount(), 3);
    while (twf::TaskHandlerConsumeSingle<OrderKind>::Consume()) {
    }
    EXPECT_EQ(order, "ABC");
    EXPECT_EQ(manager.queuedCount(), 0);
    EXPECT_EQ(manager.pop(), nullptr);
}

TEST(TaskManagerTest, ADisabledManagerRunsPushedTasksAtOnce) {
    struct InlineKind {};
    auto& manager = twf::TaskManager<InlineKind>::GetInstance();
    manager.setEnabled(false);
    std::string order;
    twf::TaskDefaultBehavior<InlineKind>::Push(twf::makeTask([&order] { order += 'a'; }, true));
    EXPECT_EQ(order, "a"); // already run, and deleted as it asked
    EXPECT_EQ(manager.queuedCount(), 0);
    twf::Task* kept = twf::makeTask([&order] { order += 'b'; }, false);
    twf::TaskDefaultBehavior<InlineKind>::Push(kept);
    EXPECT_EQ(order, "ab");
    delete kept; // not auto-deleted: still the caller's

    manager.setEnabled(true);
    twf::TaskDefaultBehavior<InlineKind>::Push(twf::makeTask([&order] { order += 'c'; }, true));
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(manager.queuedCount(), 1);
    EXPECT_TRUE(twf::TaskHandlerConsumeSingle<InlineKind>::Consume());
    EXPECT_EQ(order, "abc");
}

TEST(TaskManagerTest, TasksOfFourProducersKeepEachProducersOrder) {
    constexpr int kProducers = 4;
    constexpr int kTasksEach = 500;
    auto& manager = twf::TaskManager<ProducersKind>::GetInstance();
    std::vector<std::pair<int, int>> executed; // (producer, sequence), appended by the one consumer
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int s = 0; s < kTasksEach; ++s)
                manager.push(twf::makeTask([&executed, p, s] { executed.emplace_back(p, s); }, true));
        });
    int consumed = 0;
    const int64_t startUs = twf::getMicroseconds();
    while (consumed < kProducers * kTasksEach && elapsedMs(startUs) < 60000) {
        if (twf::consumeSingleTask(manager))
            ++consumed;
        else
            std::this_thread::yield();
    }
    for (std::thread& producer : producers)
        producer.join();
    ASSERT_EQ(executed.size(), static_cast<size_t>(kProducers * kTasksEach));
    std::vector<int> next(kProducers, 0);
    for (const auto& [producer, sequence] : executed) {
        EXPECT_EQ(sequence, next[producer]) << "producer " << producer;
        next[producer] = sequence + 1;
    }
}

TEST(TaskManagerTest, PushWakesOneWaitingHandler) {
    auto& manager = twf::TaskManager<HandlerKind>::GetInstance();
    twf::TaskHandlerBase first;
    twf::TaskHandlerBase second;
    manager.addHandler(first);
    manager.addHandler(second);
    EXPECT_EQ(manager.handlerCount(), 2);
    EXPECT_FALSE(first.wake()); // not waiting
    auto woken = std::async(std::launch::async, [&] { return second.waitForWork(20000); });
    // A push before the handler waits wakes nobody, and a loaded machine may start the waiter late:
    // push until it has been woken, well before its own time-out.
    for (int attempt = 0; attempt < 500; ++attempt) {
        manager.push(twf::makeTask([] {}, true));
        if (woken.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) break;
    }
    EXPECT_TRUE(woken.get());
    second.removeManager(manager);
    EXPECT_EQ(manager.handlerCount(), 1);
    manager.removeHandler(first);
    EXPECT_EQ(manager.handlerCount(), 0);
    while (twf::consumeSingleTask(manager)) {
    }
}

// A clock that each task advances, so that the budget is counted without real time.
int64_t fakeNowUs = 0;
int64_t fakeClock() {
    return fakeNowUs;
}

TEST(TaskHandlerTest, BudgetedConsumeStopsAfterTheFirstTaskEndingPastTheBudget) {
    twf::TaskHandler<BudgetKind> handler(2000, &fakeClock);
    int executed = 0;
    for (int i = 0; i < 5; ++i)
        twf::TaskDefaultBehavior<BudgetKind>::Push(twf::makeTask(
            [&] {
                fakeNowUs += 900;
                ++executed;
            },
            true));
    // 900, 1800, then 2700 us: the third task ends past the budget.
    EXPECT_TRUE(handler.Consume());
    EXPECT_EQ(executed, 3);
    EXPECT_EQ(twf::TaskManager<BudgetKind>::GetInstance().queuedCount(), 2);
    EXPECT_FALSE(handler.Consume()); // the remaining two fit the next budget
    EXPECT_EQ(executed, 5);
}

TEST(TaskHandlerTest, BudgetedConsumeOfAnEmptyQueueAnswersFalseAtOnce) {
    twf::TaskHandler<EmptyKind> handler(2000);
    const int64_t startUs = twf::getMicroseconds();
    EXPECT_FALSE(handler.Consume());
    EXPECT_LT(elapsedMs(startUs), 1000);
}

TEST(TaskHandlerTest, HandlersOfOneKindAreEquivalent) {
    twf::TaskHandler<DrainKind> one;
    twf::TaskHandler<DrainKind> two;
    twf::TaskHandler<EmptyKind> other;
    EXPECT_TRUE(one.IsEquivalent(two));
    EXPECT_FALSE(one.IsEquivalent(other));
    EXPECT_EQ(one.GetTaskManagerPtr(), &twf::TaskManager<DrainKind>::GetInstance());
}

TEST(TaskDirectorTest, DrainRunsTheCallingThreadsHandlersUntilNoneFindsWork) {
    twf::TaskHandler<BudgetKind> graphics(1000, &fakeClock);
    graphics.bindToCurrentThread();
    std::string order;
    // A drained CPU task queues three graphics tasks of 600 us: the handler's first run stops after
    // two of them (1200 us) and reports work, so the drain runs it once more.
    twf::TaskDefaultBehavior<DrainKind>::Push(twf::makeTask(
        [&] {
            order += 'c';
            for (char name : std::string("123"))
                twf::TaskDefaultBehavior<BudgetKind>::Push(twf::makeTask(
                    [&order, name] {
                        fakeNowUs += 600;
                        order += name;
                    },
                    true));
        },
        true));
    twf::DrainTask<DrainKind>();
    EXPECT_EQ(order, "c123");
    EXPECT_EQ(twf::TaskManager<DrainKind>::GetInstance().queuedCount(), 0);
    EXPECT_EQ(twf::TaskManager<BudgetKind>::GetInstance().queuedCount(), 0);
    // Another thread has no handlers: the director finds nothing to run there.
    EXPECT_FALSE(
        std::async(std::launch::async, [] { return twf::TaskDirector::GetInstance().runHandlers(); }).get());
}

} // namespace
