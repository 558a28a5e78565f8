#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"

#include <pthread.h>

namespace zel {

// A worker thread that calls its callback once a tick, about every 33 ms.
class ZelThread : public ZelAllocated {
public:
    using Callback = void (*)(void* argument1, void* argument2);
    static constexpr int kNameLength = 64;

    // A null callback starts no thread.
    ZelThread(Callback callback, void* argument1, void* argument2, const char* name);
    ~ZelThread();
    ZelThread(const ZelThread&) = delete;
    ZelThread& operator=(const ZelThread&) = delete;

    // Clears the flags and joins the thread.
    void Stop();
    bool IsRunning();
    const char* GetName() const { return name_; }

    // The pause after a tick: previous is the milliseconds since the tick before started, work those
    // the callback took.
    static int SleepAfterTick(int previousMs, int workMs);

private:
    static void* Entry(void* self);
    void Run();

    Callback callback_;
    void* argument1_;
    void* argument2_;
    ZelMutex mutex_;
    bool active_ = false;
    bool running_ = false;
    bool started_ = false;
    double lastTickStart_ = 0.0;
    char name_[kNameLength] = {};
    pthread_t thread_{};
};

} // namespace zel
