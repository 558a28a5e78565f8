#pragma once

#include "twf/task/Task.h"
#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace twf {

// Task kind for general work, drained by the threads that push it.
struct CPU_TASK {};

class TaskManagerBase;

// A consumer that a manager wakes when work arrives. A consumer thread sleeps in waitForWork.
class TaskHandlerBase {
public:
    TaskHandlerBase();
    virtual ~TaskHandlerBase(); // leaves every manager it serves
    TaskHandlerBase(const TaskHandlerBase&) = delete;
    TaskHandlerBase& operator=(const TaskHandlerBase&) = delete;

    bool wake(); // true when the handler was waiting and is woken now
    // Time-out in milliseconds, 0 = none; true when woken before it.
    bool waitForWork(unsigned int milliseconds);
    void removeManager(TaskManagerBase& manager);

private:
    friend class TaskManagerBase;

    bool waiting_ = false;
    bool woken_ = false;
    Mutex mutex_;
    Condition condition_;
    std::vector<TaskManagerBase*> managers_;
};

// A first-in first-out queue of tasks. Producers take tickets and are served one at a time in ticket
// order, and so are consumers; producers touch only the tail and consumers only the head, so one push
// and one pop run at the same time without a mutex.
class TaskManagerBase {
public:
    TaskManagerBase(const TaskManagerBase&) = delete;
    TaskManagerBase& operator=(const TaskManagerBase&) = delete;

    void push(Task* task);
    Task* pop(); // the oldest task, or null
    int32_t queuedCount() const { return queued_.load(); }

    // A disabled manager queues nothing: its default push runs each task at once on the pushing
    // thread. Managers start enabled.
    bool isEnabled() const { return enabled_.load(); }
    void setEnabled(bool enabled) { enabled_.store(enabled); }

    void addHandler(TaskHandlerBase& handler);
    void removeHandler(TaskHandlerBase& handler); // every entry equal to it
    int32_t handlerCount() const { return handlerCount_.load(); }
    // Live TaskHandler objects of the manager (the consumers a thread drains each frame).
    int32_t consumerCount() const { return consumerCount_.load(); }

protected:
    TaskManagerBase();
    ~TaskManagerBase();

private:
    friend class TaskHandlerImpl;

    struct Node {
        std::atomic<Node*> next{nullptr};
        Task* task = nullptr;
    };

    static void waitForTurn(const std::atomic<uint32_t>& turn, uint32_t ticket);
    void wakeOneHandler();

    // Producer and consumer state on separate cache lines.
    alignas(64) std::atomic<uint32_t> consumerTicket_{0};
    std::atomic<uint32_t> consumerTurn_{0};
    Node* head_;
    alignas(64) std::atomic<uint32_t> producerTicket_{0};
    std::atomic<uint32_t> producerTurn_{0};
    Node* tail_;
    alignas(64) std::atomic<int32_t> queued_{0};
    SpinLock handlersLock_;
    std::vector<TaskHandlerBase*> handlers_;
    std::atomic<int32_t> handlerCount_{0};
    std::atomic<int32_t> consumerCount_{0};
    std::atomic<bool> enabled_{true};
};

// One manager per task kind, created on first use and kept for the whole process.
template <typename Kind> class TaskManager : public TaskManagerBase {
public:
    static TaskManager& GetInstance() {
        static TaskManager* instance = new TaskManager();
        return *instance;
    }

private:
    TaskManager() = default;
};

// Executes the task, deleting it afterwards when it asks for that.
void executeTask(Task* task);

// Queues the task, or runs it at once when the manager is disabled.
template <typename Kind> struct TaskDefaultBehavior {
    static void Push(Task* task) {
        TaskManager<Kind>& manager = TaskManager<Kind>::GetInstance();
        if (manager.isEnabled())
            manager.push(task);
        else
            executeTask(task);
    }
};

// Pops one task and executes it, deleting it afterwards when it asks for that; false when none waited.
bool consumeSingleTask(TaskManagerBase& manager);

template <typename Kind> struct TaskHandlerConsumeSingle {
    static bool Consume() { return consumeSingleTask(TaskManager<Kind>::GetInstance()); }
};

} // namespace twf
