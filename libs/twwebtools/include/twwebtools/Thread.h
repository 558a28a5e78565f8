#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <string>

namespace twwt {

// A POSIX thread running body(first, second). States: 1 prepared or finished, 2 running, 3 failed.
class Thread {
public:
    using Body = void (*)(void* first, void* second);
    enum State : int32_t { STATE_IDLE = 1, STATE_RUNNING = 2, STATE_FAILED = 3 };

    Thread(Body body, void* first, void* second, const char* name);
    ~Thread(); // waits for a running body
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Levels: 0 lowest, 1 halfway down, 2 unchanged, 3 halfway up, 4 highest of the thread's policy.
    void Start(int32_t priorityLevel);
    void Join();
    int32_t GetState() const { return state_; }
    const std::string& GetName() const { return name_; }

    static void Sleep(uint32_t milliseconds);

private:
    static void* Main(void* thread);
    void ApplyPriority(int32_t level);

    Body body_;
    void* first_;
    void* second_;
    std::string name_;
    std::atomic<int32_t> state_{STATE_IDLE};
    pthread_t handle_{};
    bool joinable_ = false;
};

} // namespace twwt
