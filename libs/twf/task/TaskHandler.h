#pragma once

#include "twf/task/TaskManager.h"
#include "twf/thread/Time.h"

#include <cstdint>
#include <pthread.h>

namespace twf {

// A consumer of one manager's tasks, run by the task director on the thread it is bound to.
class TaskHandlerImpl {
public:
    using MicrosecondClock = int64_t (*)();

    TaskHandlerImpl(TaskManagerBase& manager, int64_t budgetMicroseconds, MicrosecondClock clock);
    virtual ~TaskHandlerImpl(); // leaves the director's list of its thread
    TaskHandlerImpl(const TaskHandlerImpl&) = delete;
    TaskHandlerImpl& operator=(const TaskHandlerImpl&) = delete;

    // True when work may remain.
    virtual bool Consume() = 0;
    virtual bool IsEquivalent(const TaskHandlerImpl& other) const;
    virtual TaskManagerBase* GetTaskManagerPtr() const { return manager_; }

    int64_t budgetMicroseconds() const { return budgetMicroseconds_; }
    // Moves the handler to the calling thread's list of the director.
    void bindToCurrentThread();

protected:
    // Executes tasks until the queue is empty (false) or, with a budget, until a task ends past the
    // budget counted from the start of the call (true). At least one waiting task runs.
    bool consumeQueued();

private:
    TaskManagerBase* manager_;
    int64_t budgetMicroseconds_;
    MicrosecondClock clock_;
    pthread_t thread_{};
    bool bound_ = false;
};

// The handler of a kind. Budget 0 drains the queue; a budget in microseconds bounds one Consume.
template <typename Kind> class TaskHandler : public TaskHandlerImpl {
public:
    explicit TaskHandler(int64_t budgetMicroseconds = 0, MicrosecondClock clock = &getMicroseconds)
        : TaskHandlerImpl(TaskManager<Kind>::GetInstance(), budgetMicroseconds, clock) {}
    bool Consume() override { return consumeQueued(); }
};

} // namespace twf
