#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace twf {

enum ThreadPriority : int32_t {
    THREAD_PRIORITY_NORMAL = 31,
    THREAD_PRIORITY_HIGH = 64, // clamped to the policy's maximum
};

// A framework thread on POSIX threads. Subclasses override run(); every framework thread runs the
// per-thread prologue (thread-local blocks, start callbacks) before it and the epilogue after it.
class Thread {
public:
    enum State : int32_t { STATE_STARTING = 0, STATE_RUNNING = 1, STATE_NOT_RUNNING = 3 };

    explicit Thread(uint32_t stackSize);
    virtual ~Thread(); // joins
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void run() {}

    bool start(int32_t priority);
    void join();
    int32_t getState() const { return state_; }
    void setPriority(int32_t priority) { impl_.setPriority(priority); }
    void lowerPriority(int32_t amount) { impl_.setPriority(startPriority_ - amount); }
    int32_t getCurrentPriority() const { return impl_.currentPriority; }
    uint32_t getStackSize() const { return stackSize_; }

    // The priority a thread of the scheduling policy gets for the request: held to the policy's range.
    static int32_t clampPriority(int32_t priority, int policy);

    static void sleep(uint32_t milliseconds);
    static void yield();
    static bool isMainThread();

    // The platform part: the handle and the priority actually asked of the platform.
    class Impl {
    public:
        explicit Impl(Thread& owner) : owner(owner) {}
        virtual ~Impl() = default;
        virtual void setPriority(int32_t priority);
        bool start();

        Thread& owner;
        pthread_t handle{};
        bool hasHandle = false;
        bool adopted = false;
        int32_t currentPriority = 0;
    };

private:
    friend class GlobalsBase;
    struct AdoptCurrent {};
    explicit Thread(AdoptCurrent); // stands for the thread that creates the globals

    static void* threadMain(void* thread);

    Thread* runnable_ = nullptr;
    uint32_t stackSize_ = 0;
    std::atomic<int32_t> state_{STATE_NOT_RUNNING};
    std::atomic<bool> launched_{false}; // start has handed the thread its handle and priority
    int32_t startPriority_ = 0;
    Impl impl_;
};

template <uint32_t StackSize> class ThreadT : public Thread {
public:
    ThreadT() : Thread(StackSize) {}
};

} // namespace twf
