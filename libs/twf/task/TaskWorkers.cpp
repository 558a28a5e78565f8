#include "twf/task/TaskWorkers.h"

#include "twf/thread/Thread.h"

#include <atomic>

namespace twf {
namespace {

// A push that finds no worker waiting wakes none; the wait ends by itself this often.
constexpr unsigned int kIdlePollMs = 20;

} // namespace

class TaskWorkers::Worker : public Thread {
public:
    explicit Worker(TaskManagerBase& manager) : Thread(0), manager_(manager) {
        manager_.addHandler(handler_);
    }
    ~Worker() override {
        stop_ = true;
        handler_.wake(); // a worker not waiting sees the stop within one idle poll
        join();
    }

    void run() override {
        while (!stop_)
            if (!consumeSingleTask(manager_)) handler_.waitForWork(kIdlePollMs);
    }

private:
    TaskManagerBase& manager_;
    TaskHandlerBase handler_;
    std::atomic<bool> stop_{false};
};

TaskWorkers::TaskWorkers(TaskManagerBase& manager, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        workers_.push_back(std::make_unique<Worker>(manager));
        workers_.back()->start(THREAD_PRIORITY_NORMAL);
    }
}

TaskWorkers::~TaskWorkers() = default;

} // namespace twf
