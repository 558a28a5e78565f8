/*
 * Runs a task once and lets another thread wait for its completion. An atomic state settles the
 * race between complete and wait, so the mutex and condition are created only if a waiter arrives
 * before completion. That waiter moves the state through WAITER_PREPARING to WAITER_REGISTERED;
 * without one, complete goes through COMPLETING to DONE.
 */
#include "twf/task/Task.h"

#include "twf/task/TaskBlockPool.h"
#include "twf/thread/Condition.h"
#include "twf/thread/Thread.h"
#include "twf/thread/Time.h"

#include <new>

namespace twf {
namespace {

constexpr int kImmediateLooks = 64;

} // namespace

static_assert(sizeof(Task) <= TaskBlockPool::kBlockSize, "a task must fit a task block");

void* TaskPoolAllocated::operator new(size_t size) {
    // The static assertion covers Task alone; a derived class passes its own size, which is
    // checked here. An oversized object and an empty result from the pool both end in bad_alloc.
    void* block = size <= TaskBlockPool::kBlockSize ? TaskBlockPool::getInstance().acquire() : nullptr;
    if (!block) throw std::bad_alloc();
    return block;
}

void TaskPoolAllocated::operator delete(void* block) {
    TaskBlockPool::getInstance().recycle(block);
}

// The task takes ownership of the runnable and deletes it in the destructor.
Task::Task(task_detail::Runnable* runnable, bool autoDelete) : autoDelete_(autoDelete), runnable_(runnable) {}

Task::~Task() {
    delete runnable_;
    if (waitObjectsCreated_) {
        pthread_cond_destroy(&condition_);
        pthread_mutex_destroy(&mutex_);
    }
}

void Task::run() {
    if (runnable_) runnable_->Run();
}

void Task::execute() {
    run();
    complete();
}

void Task::spinUntilState(int32_t state) const {
    for (int looks = 1; state_.load() != state; ++looks)
        if (looks > kImmediateLooks) Thread::sleep(0);
}

void Task::complete() {
    int32_t previous = NOT_COMPLETED;
    const bool claimed = state_.compare_exchange_strong(previous, COMPLETING);
    if (!claimed && (previous == COMPLETING || previous == DONE)) return; // completed before
    // The waiter is still creating the mutex and condition, which must not be touched until it has
    // registered.
    if (!claimed && previous == WAITER_PREPARING) spinUntilState(WAITER_REGISTERED);
    const int32_t seen = state_.exchange(DONE);
    if (seen == COMPLETING) return; // nobody waits
    pthread_mutex_lock(&mutex_);
    // Setting the flag under the mutex keeps the wake-up from being lost: a waiter that has not
    // blocked yet sees the flag and does not block.
    waitFlags_ |= COMPLETION_SIGNALLED;
    if (waitFlags_ & WAITER_BLOCKED) pthread_cond_signal(&condition_);
    pthread_mutex_unlock(&mutex_);
}

bool Task::wait(unsigned int milliseconds) {
    int32_t previous = NOT_COMPLETED;
    if (state_.compare_exchange_strong(previous, WAITER_PREPARING)) return waitAsOnlyWaiter(milliseconds);
    if (previous == DONE) return true;
    // Completion is only an exchange away, so this short spin ignores the time limit.
    if (previous == COMPLETING) {
        spinUntilState(DONE);
        return true;
    }
    // A second waiter is outside the contract; it is served by looking at the state.
    return pollUntilDone(milliseconds);
}

bool Task::waitAsOnlyWaiter(unsigned int milliseconds) {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_cond_init(&condition_, nullptr);
    waitObjectsCreated_ = true;
    // Publishing this state lets complete use the objects, so both must be initialised before it.
    state_.store(WAITER_REGISTERED);

    timeval now{};
    gettimeofday(&now, nullptr);
    const timespec deadline = Condition::deadlineFrom(now, milliseconds);
    pthread_mutex_lock(&mutex_);
    bool timedOut = false;
    waitFlags_ |= WAITER_BLOCKED;
    // A spurious wake-up returns 0 and waits again for the same absolute deadline. Zero
    // milliseconds means no time limit.
    while (!(waitFlags_ & COMPLETION_SIGNALLED) && !timedOut) {
        const int result = milliseconds == 0 ? pthread_cond_wait(&condition_, &mutex_)
                                             : pthread_cond_timedwait(&condition_, &mutex_, &deadline);
        timedOut = result != 0;
    }
    waitFlags_ &= ~WAITER_BLOCKED;
    // The flag decides the result, so a completion signalled just as the time runs out still
    // counts as success.
    const bool signalled = (waitFlags_ & COMPLETION_SIGNALLED) != 0;
    waitFlags_ &= ~COMPLETION_SIGNALLED;
    pthread_mutex_unlock(&mutex_);
    return signalled;
}

bool Task::pollUntilDone(unsigned int milliseconds) const {
    const int64_t deadlineUs = getMicroseconds() + static_cast<int64_t>(milliseconds) * 1000;
    // The state is looked at before the clock, so a finished task gives true even past the
    // deadline. After 64 looks, each further one is preceded by Thread::sleep(0).
    for (int looks = 1; state_.load() != DONE; ++looks) {
        if (milliseconds != 0 && getMicroseconds() >= deadlineUs) return false;
        if (looks > kImmediateLooks) Thread::sleep(0);
    }
    return true;
}

} // namespace twf
