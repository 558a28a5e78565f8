/*
 * Follows touches through an order table whose first activeCount_ entries name the active slots,
 * so touch data stays in place when a touch ends.
 */
#include "twf/input/TouchPad.h"

#include "twf/event/CoreEvent.h"

namespace twf {

TouchPad::TouchPad() {
    for (int32_t i = 0; i < kMaxTouches; ++i)
        order_[i] = i;
}

int32_t TouchPad::findActive(uintptr_t touchId) const {
    for (int32_t i = 0; i < activeCount_; ++i)
        if (touches_[order_[i]].id == touchId) return i;
    return -1;
}

bool TouchPad::onEvent(uint16_t type, uintptr_t touchId, int16_t x, int16_t y) {
    if (type == IET_TOUCHPAD_PINCH) return true;
    if (type == IET_TOUCHPAD_BEGAN) {
        Touch& touch = touches_[order_[0]];
        touch.id = touchId;
        touch.start = ScreenPosition{x, y};
        touch.trailStart = 0;
        touch.trailLength = 0;
        activeCount_ = 1;
        return true;
    }
    const int32_t active = findActive(touchId);
    if (active < 0) return false;
    Touch& touch = touches_[order_[active]];
    // With trailStart 5 and a full trail, (5 + 60) % 60 = 5 overwrites the oldest position, and
    // the start moves to 6.
    touch.trail[(touch.trailStart + touch.trailLength) % kTrailLength] = ScreenPosition{x, y};
    if (touch.trailLength == kTrailLength)
        touch.trailStart = (touch.trailStart + 1) % kTrailLength;
    else
        ++touch.trailLength;
    if (type == IET_TOUCHPAD_ENDED || type == IET_TOUCHPAD_CANCELLED) {
        // Swapping the ended touch with the last active one keeps the active entries together and
        // every slot in the table.
        const int32_t last = activeCount_ - 1;
        const int32_t freed = order_[active];
        order_[active] = order_[last];
        order_[last] = freed;
        --activeCount_;
    }
    return true;
}

} // namespace twf
