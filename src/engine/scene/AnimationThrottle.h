#pragma once

#include <cstdint>

// Thins out a node's animation: by the throttle mode of the constants, a node animates every frame,
// every period-th frame, on the first frame after each period of milliseconds, or not at all, from a
// phase of its own; the time of skipped frames goes into the next animated frame.
class AnimationThrottle {
public:
    enum Mode : int32_t { kEveryFrame = 0, kByFrames = 1, kByTime = 2, kPaused = 3 };

    // A random phase below the period.
    AnimationThrottle();
    explicit AnimationThrottle(float counter) : counter_(counter) {}

    // Adds the frame's step; true when the node animates this frame.
    bool Decide(float stepMs);
    // The time to animate with; none is left afterwards.
    float TakeAccumulated();
    // The same in whole milliseconds, never negative or past the range animation takes.
    uint32_t TakeWholeMilliseconds();

    float GetCounter() const { return counter_; }
    float GetAccumulated() const { return accumulated_; }
    // The period of the constants; a period below 1 counts as 1, since it divides.
    static int32_t GetPeriod();

private:
    float accumulated_ = 0.0f;
    float counter_;
};
