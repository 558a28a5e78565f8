/*
 * Post appends to a locked deque, and the worker thread in Run takes tasks from its front one at a
 * time. The mutex guards the deque, the stop flag and the start of the thread.
 */
#include "game/social/SerialQueue.h"

#include <pthread.h>

namespace {

// The system keeps at most 15 characters of a thread's name.
constexpr size_t kThreadNameLength = 15;

} // namespace

SerialQueue::~SerialQueue() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        tasks_.push_back(std::move(task));
        // Checked under the lock, so two first posts at once cannot start two threads.
        if (!worker_.joinable()) worker_ = std::thread(&SerialQueue::Run, this);
    }
    changed_.notify_all();
}

// Must not be called from a task of this same queue: the worker would wait for itself.
void SerialQueue::PostAndWait(std::function<void()> task) {
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    Post([&] {
        task();
        std::lock_guard<std::mutex> hold(doneMutex);
        done = true;
        // Notified under the lock: the waiter cannot return and destroy these locals before the
        // call is over.
        doneChanged.notify_all();
    });
    std::unique_lock<std::mutex> hold(doneMutex);
    doneChanged.wait(hold, [&] { return done; });
}

void SerialQueue::Run() {
    pthread_setname_np(pthread_self(), name_.substr(0, kThreadNameLength).c_str());
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        changed_.wait(hold, [this] { return stopping_ || !tasks_.empty(); });
        // Reached with no tasks only when stopping, so queued work is finished first.
        if (tasks_.empty()) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        hold.unlock();
        task();
        hold.lock();
    }
}
