#include "twf/task/TaskManager.h"

#include "twf/thread/Thread.h"

#include <algorithm>

namespace twf {

TaskHandlerBase::TaskHandlerBase() : condition_(mutex_) {}

TaskHandlerBase::~TaskHandlerBase() {
    while (!managers_.empty())
        managers_.back()->removeHandler(*this);
}

bool TaskHandlerBase::wake() {
    ScopedLock<Mutex> hold(mutex_);
    if (!waiting_) return false;
    waiting_ = false;
    woken_ = true;
    condition_.signal();
    return true;
}

bool TaskHandlerBase::waitForWork(unsigned int milliseconds) {
    ScopedLock<Mutex> hold(mutex_);
    waiting_ = true;
    woken_ = false;
    while (!woken_)
        if (!condition_.wait(milliseconds)) break;
    waiting_ = false;
    return woken_;
}

void TaskHandlerBase::removeManager(TaskManagerBase& manager) {
    manager.removeHandler(*this);
}

TaskManagerBase::TaskManagerBase() : head_(new Node()), tail_(head_) {}

TaskManagerBase::~TaskManagerBase() {
    while (Node* node = head_) {
        head_ = node->next.load();
        delete node;
    }
}

void TaskManagerBase::waitForTurn(const std::atomic<uint32_t>& turn, uint32_t ticket) {
    while (turn.load() != ticket)
        Thread::sleep(0);
}

void TaskManagerBase::push(Task* task) {
    const uint32_t ticket = producerTicket_.fetch_add(1);
    waitForTurn(producerTurn_, ticket);
    Node* node = new Node();
    node->task = task;
    tail_->next.store(node); // publishes the node to the consumers
    tail_ = node;
    queued_.fetch_add(1);
    producerTurn_.fetch_add(1);
    wakeOneHandler();
}

void TaskManagerBase::wakeOneHandler() {
    ScopedLock<SpinLock> hold(handlersLock_);
    for (TaskHandlerBase* handler : handlers_)
        if (handler->wake()) return;
}

Task* TaskManagerBase::pop() {
    const uint32_t ticket = consumerTicket_.fetch_add(1);
    waitForTurn(consumerTurn_, ticket);
    Task* task = nullptr;
    if (Node* next = head_->next.load()) {
        task = next->task;
        delete head_;
        head_ = next; // the successor becomes the dummy
        queued_.fetch_sub(1);
    }
    consumerTurn_.fetch_add(1);
    return task;
}

void TaskManagerBase::addHandler(TaskHandlerBase& handler) {
    ScopedLock<SpinLock> hold(handlersLock_);
    handlers_.push_back(&handler);
    handlerCount_.fetch_add(1);
    handler.managers_.push_back(this);
}

void TaskManagerBase::removeHandler(TaskHandlerBase& handler) {
    ScopedLock<SpinLock> hold(handlersLock_);
    const auto removed = std::remove(handlers_.begin(), handlers_.end(), &handler);
    handlerCount_.fetch_sub(static_cast<int32_t>(handlers_.end() - removed));
    handlers_.erase(removed, handlers_.end());
    auto& managers = handler.managers_;
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

void executeTask(Task* task) {
    const bool autoDelete = task->autoDelete();
    task->execute();
    if (autoDelete) delete task;
}

bool consumeSingleTask(TaskManagerBase& manager) {
    Task* task = manager.pop();
    if (!task) return false;
    executeTask(task);
    return true;
}

} // namespace twf
