/*
 * Builds gesture records; setting a delta also marks the record as dragging, even for a zero
 * displacement.
 */
#include "core/input/TouchGesture.h"

#include "twf/thread/Time.h"

TouchGesture::TouchGesture() : twf::TouchEvent() {
    time = uint64_t(twf::getMilliseconds());
}

TouchGesture::TouchGesture(const twf::TouchEvent& touch) : twf::TouchEvent(touch) {}

void TouchGesture::SetDelta(int16_t x, int16_t y) {
    deltaX = x;
    deltaY = y;
    dragging = 1;
}
