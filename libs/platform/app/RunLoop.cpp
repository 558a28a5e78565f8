#include "platform/app/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <thread>

namespace platform {

// Worker threads may still post their last reports while the process exits: the loop is never
// destroyed, so they never reach a queue that is gone.
RunLoop& RunLoop::main() {
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() : thread_(std::this_thread::get_id()) {
    setClock(nullptr, nullptr);
}

void RunLoop::setClock(std::function<double()> now, std::function<void(double)> sleep) {
    if (!now) {
        now = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!sleep) {
        sleep = [](double seconds) {
            if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
    }
    now_ = std::move(now);
    sleep_ = std::move(sleep);
}

RunLoop::TimerId RunLoop::addTimer(double intervalSeconds, bool repeats, Callback callback) {
    Timer timer{nextId_++, std::max(intervalSeconds, 0.0), now_() + std::max(intervalSeconds, 0.0), repeats,
                std::move(callback)};
    timers_.push_back(std::move(timer));
    return timers_.back().id;
}

void RunLoop::removeTimer(TimerId id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

bool RunLoop::hasTimer(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

double RunLoop::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const Timer& t : timers_)
        due = std::min(due, t.due);
    return due;
}

void RunLoop::performOnMainThread(Callback callback) {
    std::lock_guard<std::mutex> hold(performedLock_);
    performed_.push_back(std::move(callback));
}

void RunLoop::performOnMainThreadAndWait(const Callback& callback) {
    if (std::this_thread::get_id() == thread_) {
        callback();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    performOnMainThread([&callback, &done] {
        callback();
        done.set_value();
    });
    finished.wait();
}

bool RunLoop::runPerformed() {
    std::vector<Callback> due;
    {
        std::lock_guard<std::mutex> hold(performedLock_);
        due.swap(performed_);
    }
    for (Callback& callback : due)
        callback();
    return !due.empty();
}

bool RunLoop::runOnce() {
    if (eventPump_) eventPump_();
    bool fired = runPerformed();
    const double now = now_();
    // Fire in due order; a callback may add or remove timers, so look the timer up again each time.
    while (!stopRequested_) {
        auto it = std::min_element(timers_.begin(), timers_.end(),
                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (it == timers_.end() || it->due > now) break;
        Callback callback = it->callback;
        if (it->repeats) {
            // A late loop skips the missed ticks rather than running them back to back.
            it->due = std::max(it->due + it->interval, now);
            if (it->interval <= 0) it->due = now + 1e-9;
        } else {
            timers_.erase(it);
        }
        fired = true;
        callback();
        if (fired && now_() > now + 1.0) break; // let the event pump run after a long callback
    }
    return fired;
}

int RunLoop::run() {
    running_ = true;
    while (!stopRequested_) {
        runOnce();
        if (stopRequested_) break;
        double wait = nextDue() - now_();
        // Wake at least every 10 ms so window events are not left waiting.
        sleep_(std::min(std::max(wait, 0.0), 0.010));
    }
    running_ = false;
    stopRequested_ = false;
    const int status = exitStatus_;
    exitStatus_ = 0;
    return status;
}

// May be called from another thread: the status is in place before the loop can see the request.
void RunLoop::stop(int exitStatus) {
    exitStatus_ = exitStatus;
    stopRequested_ = true;
}

} // namespace platform
