#pragma once

#include <cstdint>

// Calls a member of its target with the frame time each time its period has run out; a repeating
// timer starts the full period again. It is never reset, so it keeps its phase while its owner rests.
template <typename Target> class MemberTimer {
public:
    using Method = void (Target::*)(float seconds);
    enum State : uint8_t { kRunning = 0, kFinished = 2 };

    MemberTimer(Target* target, Method method, float period, bool oneShot = false)
        : target_(target), method_(method), period_(period), remaining_(period), oneShot_(oneShot) {}

    void Tick(float seconds) {
        if (state_ != kRunning) return;
        remaining_ -= seconds;
        if (remaining_ >= 0.0f) return;
        if (oneShot_)
            state_ = kFinished;
        else
            remaining_ = period_;
        (target_->*method_)(seconds);
    }
    float GetRemaining() const { return remaining_; }
    State GetState() const { return state_; }

private:
    Target* target_;
    Method method_;
    float period_;
    float remaining_;
    State state_ = kRunning;
    bool oneShot_;
};
