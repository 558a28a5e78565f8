#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The main thread's loop: timers fire in due order, the display's events are pumped between them.
// Stands in for the run loop, its timers and the display link of the original platform.
class RunLoop {
public:
    using Callback = std::function<void()>;
    using TimerId = int;

    static RunLoop& main();

    // A timer first fires `interval` seconds from now; a repeating one then every interval.
    TimerId addTimer(double intervalSeconds, bool repeats, Callback callback);
    void removeTimer(TimerId id);
    bool hasTimer(TimerId id) const;

    // Runs `callback` on the loop's thread at its next turn; safe from any thread.
    void performOnMainThread(Callback callback);
    // Runs `callback` on the loop's thread and returns once it has run: at once on that thread.
    void performOnMainThreadAndWait(const Callback& callback);

    // Sources that are polled on every turn of the loop (window events, for instance).
    void setEventPump(Callback pump) { eventPump_ = std::move(pump); }

    // Runs until stop(); answers the exit status handed to stop().
    int run();
    // Handles the event pump, work sent from other threads and every due timer once, without waiting;
    // answers whether any work or timer ran.
    bool runOnce();
    // Runs only the work sent from other threads, no timer and no event pump; answers whether any ran.
    // For the loop's thread while it waits for a thread that may be waiting on it.
    bool runPerformed();
    void stop(int exitStatus = 0);
    bool isRunning() const { return running_; }
    bool isStopping() const { return stopRequested_; }

    // Seconds on a monotonic clock; tests may replace the clock and the sleep.
    void setClock(std::function<double()> now, std::function<void(double)> sleep);
    double now() const { return now_(); }

private:
    struct Timer {
        TimerId id;
        double interval;
        double due;
        bool repeats;
        Callback callback;
    };
    RunLoop();
    double nextDue() const;

    std::vector<Timer> timers_;
    std::mutex performedLock_;
    std::vector<Callback> performed_;
    TimerId nextId_ = 1;
    Callback eventPump_;
    bool running_ = false;
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> exitStatus_{0};
    std::function<double()> now_;
    std::function<void(double)> sleep_;
    std::thread::id thread_; // the thread that made the loop
};

} // namespace platform
