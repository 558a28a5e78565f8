/*
 * Decide adds each step to the accumulated time and moves a separate counter that picks the frames
 * to animate. The caller then takes the accumulated time, which empties it. Mode and period are
 * read from the constants on each call, so a change applies from the next frame.
 */
#include "engine/scene/AnimationThrottle.h"

#include "core/constants/ConstantsTable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Whole milliseconds of the counter; a counter past the range of the integer is clamped first.
int64_t wholeMilliseconds(float counter) {
    // Converting a float beyond the range of int64_t is undefined, hence the clamp before the
    // cast.
    constexpr float kLargest = 1.0e15f;
    return static_cast<int64_t>(std::clamp(counter, 0.0f, kLargest));
}

} // namespace

AnimationThrottle::AnimationThrottle() : counter_(static_cast<float>(std::rand() % GetPeriod())) {}

int32_t AnimationThrottle::GetPeriod() {
    return std::max(ConstantsTable::GetInstance().Get(ConstantId::AnimationThrottlePeriod).GetInt(), 1);
}

bool AnimationThrottle::Decide(float stepMs) {
    accumulated_ += stepMs;
    const int32_t period = GetPeriod();
    switch (ConstantsTable::GetInstance().Get(ConstantId::AnimationThrottleMode).GetInt()) {
    case kPaused:
        // The step was already added above, so time keeps accumulating during a pause.
        return false;
    case kByTime:
        counter_ += stepMs;
        if (counter_ < static_cast<float>(period)) return false;
        // The remainder keeps the phase: with period 100, counter 90 and step 25, 115 leaves 15,
        // and the next hit comes 85 ms later. A step spanning several periods still gives a single
        // true.
        counter_ = static_cast<float>(wholeMilliseconds(counter_) % period);
        accumulated_ -= counter_;
        return true;
    case kByFrames:
        counter_ += 1.0f;
        if (counter_ < static_cast<float>(period)) return false;
        // With period 3, a counter starting at 0 gives false, false, true.
        counter_ = 0.0f;
        return true;
    default:
        return true;
    }
}

float AnimationThrottle::TakeAccumulated() {
    const float time = accumulated_;
    accumulated_ = 0.0f;
    return time;
}

uint32_t AnimationThrottle::TakeWholeMilliseconds() {
    constexpr float kLargest = static_cast<float>(std::numeric_limits<uint32_t>::max() / 2);
    return static_cast<uint32_t>(std::clamp(TakeAccumulated(), 0.0f, kLargest));
}
