#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <utility>

namespace twf {

// Task objects and their runnables live in blocks of the task block pool.
struct TaskPoolAllocated {
    static void* operator new(size_t size);
    static void operator delete(void* block);
};

namespace task_detail {

class Runnable : public TaskPoolAllocated {
public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};

template <typename Function> class TRunnable final : public Runnable {
public:
    explicit TRunnable(Function function) : function_(std::move(function)) {}
    void Run() override { function_(); }

private:
    Function function_;
};

} // namespace task_detail

// A unit of work that one other thread may wait for. Executed at most once.
class Task : public TaskPoolAllocated {
public:
    enum State : int32_t {
        NOT_COMPLETED = 0,
        WAITER_PREPARING = 1,
        WAITER_REGISTERED = 2,
        COMPLETING = 3,
        DONE = 4
    };

    // Takes the runnable; with autoDelete the consumer deletes the task after executing it.
    Task(task_detail::Runnable* runnable, bool autoDelete);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    void execute();
    // Time-out in milliseconds, 0 = none; true when the task has completed.
    bool wait(unsigned int milliseconds);

    bool autoDelete() const { return autoDelete_; }
    int32_t state() const { return state_.load(); }
    bool hasWaitObjects() const { return waitObjectsCreated_; }

protected:
    virtual void run();

private:
    enum WaitFlags : int32_t { WAITER_BLOCKED = 2, COMPLETION_SIGNALLED = 4 };

    void complete();
    void spinUntilState(int32_t state) const;
    bool waitAsOnlyWaiter(unsigned int milliseconds);
    bool pollUntilDone(unsigned int milliseconds) const;

    pthread_mutex_t mutex_;
    pthread_cond_t condition_;
    int32_t waitFlags_ = 0;
    bool waitObjectsCreated_ = false;
    std::atomic<int32_t> state_{NOT_COMPLETED};
    bool autoDelete_;
    task_detail::Runnable* runnable_;
};

template <typename Function> Task* makeTask(Function function, bool autoDelete) {
    static_assert(sizeof(task_detail::TRunnable<Function>) <= 128, "a runnable must fit a task block");
    return new Task(new task_detail::TRunnable<Function>(std::move(function)), autoDelete);
}

} // namespace twf
