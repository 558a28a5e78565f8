#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Runs tasks one after another, in the order posted, on a thread of its own named after the queue.
// The thread starts with the first task; the destructor lets the queued tasks finish, then joins.
class SerialQueue {
public:
    explicit SerialQueue(std::string name) : name_(std::move(name)) {}
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void Post(std::function<void()> task);
    // Posts the task and returns once it has run.
    void PostAndWait(std::function<void()> task);

private:
    void Run();

    const std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};
