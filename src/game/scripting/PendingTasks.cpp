/*
 * Compacts a task list in place, filling gaps from the back.
 */
#include "game/scripting/PendingTasks.h"

namespace {

bool IsDone(const std::shared_ptr<PendingTask>& task) {
    return !task || task->IsFinished();
}

} // namespace

void RemoveFinishedTasks(PendingTaskList& tasks) {
    size_t end = tasks.size();
    size_t index = 0;
    while (index < end) {
        if (!IsDone(tasks[index])) {
            ++index;
            continue;
        }
        while (end > index + 1 && IsDone(tasks[end - 1]))
            --end;
        // For [done, live, done] the last is trimmed, the live one moves to index 0, and end drops
        // to 1.
        if (end > index + 1) {
            tasks[index] = std::move(tasks[end - 1]);
            ++index;
        }
        --end;
    }
    tasks.resize(end);
}
