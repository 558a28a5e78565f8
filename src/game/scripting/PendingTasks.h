#pragma once

#include <memory>
#include <vector>

// Work a gameplay state waits on; the state lets it go once it reports itself finished.
class PendingTask {
public:
    virtual ~PendingTask() = default;
    virtual bool IsFinished() const = 0;
};

using PendingTaskList = std::vector<std::shared_ptr<PendingTask>>;

// Releases the finished tasks (an empty pointer counts as finished). A finished task's place goes to
// the last unfinished one from the back, so the order is kept only while nothing finished.
void RemoveFinishedTasks(PendingTaskList& tasks);
