#pragma once

#include <cstdint>

// A countdown that calls a member function of its target each time it runs out; a one-shot timer then
// finishes, a repeating one starts its period again.
template <typename Target> class Timer {
    Target* target_;
    void (Target::*callback_)(float seconds);

public:
    using Callback = void (Target::*)(float seconds);
    enum State : int32_t { RUNNING = 0, FINISHED = 2 };

    Timer(Target* target, Callback callback, float period, bool oneShot = false)
        : target_(target), callback_(callback), period(period), remaining(period), oneShot(oneShot ? 1 : 0) {}
    virtual ~Timer() = default;

    virtual void Update(float seconds) {
        if (state != RUNNING) return;
        remaining -= seconds;
        if (remaining >= 0.0f) return;
        if (oneShot != 0)
            state = FINISHED;
        else
            remaining = period;
        (target_->*callback_)(seconds);
    }

    float period;
    float remaining;
    int32_t state = RUNNING;
    int32_t oneShot;
};
