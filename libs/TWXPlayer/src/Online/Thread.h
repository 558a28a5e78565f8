#pragma once

#include <atomic>
#include <pthread.h>

// The player client's worker base: Start runs Init, then a thread that repeats Step until it
// returns a negative value or Stop is asked for; Stop joins and runs Finish once.
class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // -1 when Init refuses or no thread can be made; else 0.
    int Start();
    int Stop();

protected:
    virtual int Init() { return 0; }
    virtual int Step() = 0;
    virtual void Finish() {}

private:
    static void* Run(void* self);

    pthread_t thread_{};
    bool started_ = false;
    std::atomic<bool> stop_{true};
};
