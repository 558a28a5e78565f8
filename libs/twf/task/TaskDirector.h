#pragma once

#include "twf/task/TaskHandler.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/SpinLock.h"

#include <map>
#include <pthread.h>
#include <vector>

namespace twf {

// Records which handlers each thread drains; one per process, kept for its whole life.
class TaskDirector {
public:
    static TaskDirector& GetInstance();

    void addHandler(TaskHandlerImpl* handler, pthread_t thread);
    void removeHandler(TaskHandlerImpl* handler, pthread_t thread);
    // Consume of every handler of the calling thread, in list order; true when any found work.
    bool runHandlers();

private:
    TaskDirector() = default;

    SpinLock lock_;
    std::map<pthread_t, std::vector<TaskHandlerImpl*>> handlers_;
};

// Executes the kind's queued tasks on the calling thread, then the thread's handlers, until neither
// finds work.
template <typename Kind> void DrainTask() {
    do {
        while (TaskHandlerConsumeSingle<Kind>::Consume()) {
        }
    } while (TaskDirector::GetInstance().runHandlers());
}

} // namespace twf
