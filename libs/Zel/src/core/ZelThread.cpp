/*
 * Runs a callback over and over on its own pthread, pacing the rounds by the time they take. The
 * constructor starts the thread, and Run loops until Stop clears the running flag under the mutex.
 * Stop then joins, so the callback is no longer running when it returns.
 */
#include "zel/core/ZelThread.h"

#include "zel/core/ZelTime.h"

#include <cstring>

namespace zel {
namespace {

constexpr const char* kDefaultName = "ZelThread";
constexpr int kTwoTicksMs = 66;
constexpr int kLongestSleepMs = 33;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kLongestSpanMs = 1e6;

// Whole milliseconds between two times, kept within an int.
int WholeMilliseconds(double from, double to) {
    const double span = (to - from) * kMillisecondsPerSecond;
    // Limits the span before the cast, since a double too large for an int has no defined result.
    return static_cast<int>(span > kLongestSpanMs ? kLongestSpanMs : (span < 0.0 ? 0.0 : span));
}

} // namespace

ZelThread::ZelThread(Callback callback, void* argument1, void* argument2, const char* name)
    : callback_(callback), argument1_(argument1), argument2_(argument2) {
    active_ = true;
    // Set before the thread is created, or Run could see false and leave at once.
    running_ = callback_ != nullptr;
    if (!running_) return;
    std::strncpy(name_, name ? name : kDefaultName, kNameLength - 1);
    started_ = pthread_create(&thread_, nullptr, &ZelThread::Entry, this) == 0;
    if (!started_) running_ = false;
}

ZelThread::~ZelThread() {
    Stop();
}

void ZelThread::Stop() {
    {
        ZelMutexLock hold(mutex_);
        active_ = false;
        running_ = false;
    }
    // Joined with the mutex released, because Run needs it to see the flag.
    if (started_) pthread_join(thread_, nullptr);
    started_ = false;
}

bool ZelThread::IsRunning() {
    ZelMutexLock hold(mutex_);
    return running_;
}

int ZelThread::SleepAfterTick(int previousMs, int workMs) {
    // A previous interval of 40 ms and 10 ms of work leave 16 ms; 60 and 20 give -14, raised to 1.
    const int sleep = kTwoTicksMs - previousMs - workMs;
    if (sleep < 1) return 1;
    return sleep > kLongestSleepMs ? kLongestSleepMs : sleep;
}

void* ZelThread::Entry(void* self) {
    static_cast<ZelThread*>(self)->Run();
    return nullptr;
}

void ZelThread::Run() {
    for (;;) {
        bool active;
        {
            ZelMutexLock hold(mutex_);
            if (!running_) return;
            active = active_;
        }
        const double start = CurrentTime();
        if (active) callback_(argument1_, argument2_);
        const double end = CurrentTime();
        const int previous = WholeMilliseconds(lastTickStart_, start);
        const int work = WholeMilliseconds(start, end);
        lastTickStart_ = start;
        SleepMilliseconds(SleepAfterTick(previous, work));
    }
}

} // namespace zel
