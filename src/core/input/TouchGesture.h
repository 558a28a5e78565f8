#pragma once

#include "twf/input/InputEvents.h"

#include <cstdint>

// What receivers get for a touch (types 215-218): the touch record itself, then what the gesture
// manager recognised in it.
struct TouchGesture : twf::TouchEvent {
    enum Kind : int32_t { NONE = 0, TAP = 1, DOUBLE_TAP = 2, LONG_TOUCH = 3, HOLD = 4 };

    // Type, flags and position 0, no device, stamped with the framework clock.
    TouchGesture();
    explicit TouchGesture(const twf::TouchEvent& touch);

    void SetDelta(int16_t x, int16_t y);
    void SetKind(int32_t value) { kind = value; }
    void SetTime(float seconds) { gestureTime = seconds; }

    uint8_t dragging = 0; // delta holds the displacement from the touch's start
    int16_t deltaX = 0;
    int16_t deltaY = 0;
    int16_t stepX = 0; // displacement from the previous touch record
    int16_t stepY = 0;
    int32_t kind = NONE;
    float gestureTime = 0.0f; // gesture-clock seconds; for a hold, when the touch began
};
