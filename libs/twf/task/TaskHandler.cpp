#include "twf/task/TaskHandler.h"

#include "twf/task/TaskDirector.h"

namespace twf {

TaskHandlerImpl::TaskHandlerImpl(TaskManagerBase& manager, int64_t budgetMicroseconds, MicrosecondClock clock)
    : manager_(&manager), budgetMicroseconds_(budgetMicroseconds), clock_(clock) {
    manager_->consumerCount_.fetch_add(1);
}

TaskHandlerImpl::~TaskHandlerImpl() {
    manager_->consumerCount_.fetch_sub(1);
    if (bound_) TaskDirector::GetInstance().removeHandler(this, thread_);
}

bool TaskHandlerImpl::IsEquivalent(const TaskHandlerImpl& other) const {
    return other.GetTaskManagerPtr() == GetTaskManagerPtr();
}

void TaskHandlerImpl::bindToCurrentThread() {
    TaskDirector& director = TaskDirector::GetInstance();
    if (bound_) director.removeHandler(this, thread_);
    thread_ = pthread_self();
    bound_ = true;
    director.addHandler(this, thread_);
}

bool TaskHandlerImpl::consumeQueued() {
    const int64_t startUs = clock_();
    while (consumeSingleTask(*manager_)) {
        if (budgetMicroseconds_ > 0 && clock_() - startUs >= budgetMicroseconds_) return true;
    }
    return false;
}

} // namespace twf
