#pragma once

#include "twf/input/InputPrimitives.h"

#include <cstdint>

namespace twf {

// The touches of one touch surface. Only the latest finger is tracked: a new touch replaces it.
class TouchPad {
public:
    static constexpr int32_t kMaxTouches = 10;
    static constexpr int32_t kTrailLength = 60;
    static constexpr uintptr_t kUnusedTouch = ~uintptr_t(0);

    struct Touch {
        uintptr_t id = kUnusedTouch;
        ScreenPosition start;
        int32_t trailStart = 0;
        int32_t trailLength = 0;
        ScreenPosition trail[kTrailLength]; // a ring from trailStart
    };

    TouchPad();

    // False for a move, end or cancel of a touch that is not tracked: that record goes no further.
    bool onEvent(uint16_t type, uintptr_t touchId, int16_t x, int16_t y);

    int32_t activeCount() const { return activeCount_; }
    // The i-th active touch, 0 <= i < activeCount().
    const Touch& activeTouch(int32_t i) const { return touches_[order_[i]]; }
    // The trail's i-th oldest position, 0 <= i < trailLength.
    static ScreenPosition trailPosition(const Touch& touch, int32_t i) {
        return touch.trail[(touch.trailStart + i) % kTrailLength];
    }

private:
    int32_t findActive(uintptr_t touchId) const; // position in the order table, or -1

    int32_t order_[kMaxTouches];
    int32_t activeCount_ = 0;
    Touch touches_[kMaxTouches];
};

} // namespace twf
