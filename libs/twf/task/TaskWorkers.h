#pragma once

#include "twf/task/TaskManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace twf {

// Threads that execute the queued tasks of one manager until they are destroyed. The manager counts
// them among its handlers from construction on, so that code asking whether background work can run
// sees them at once.
class TaskWorkers {
public:
    TaskWorkers(TaskManagerBase& manager, uint32_t count);
    ~TaskWorkers(); // stops every worker after its current task and joins it
    TaskWorkers(const TaskWorkers&) = delete;
    TaskWorkers& operator=(const TaskWorkers&) = delete;

private:
    class Worker;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace twf
