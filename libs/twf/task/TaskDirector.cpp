#include "twf/task/TaskDirector.h"

#include <algorithm>

namespace twf {

TaskDirector& TaskDirector::GetInstance() {
    static TaskDirector* instance = new TaskDirector();
    return *instance;
}

void TaskDirector::addHandler(TaskHandlerImpl* handler, pthread_t thread) {
    ScopedLock<SpinLock> hold(lock_);
    handlers_[thread].push_back(handler);
}

void TaskDirector::removeHandler(TaskHandlerImpl* handler, pthread_t thread) {
    ScopedLock<SpinLock> hold(lock_);
    const auto found = handlers_.find(thread);
    if (found == handlers_.end()) return;
    auto& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    if (list.empty()) handlers_.erase(found);
}

bool TaskDirector::runHandlers() {
    std::vector<TaskHandlerImpl*> mine;
    {
        // A handler's tasks may drain again or bind handlers: run them without the lock.
        ScopedLock<SpinLock> hold(lock_);
        const auto found = handlers_.find(pthread_self());
        if (found == handlers_.end()) return false;
        mine = found->second;
    }
    bool foundWork = false;
    for (TaskHandlerImpl* handler : mine)
        foundWork = handler->Consume() || foundWork;
    return foundWork;
}

} // namespace twf
