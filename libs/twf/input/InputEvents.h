#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {

class InputDevice;

// The start every input record shares: the producing device, the time stamp and the primitive index.
// The compiler lays the fields out; each record still fits the 128-byte limit.
struct InputEvent : CoreEvent {
    InputDevice* device;
    uint64_t time; // milliseconds of the framework's monotonic clock
    int32_t index; // button, cursor, stick or touch pad; key records keep an unused 16-bit value here
};

// Mouse button down and up, moved, wheel (200-203).
struct MouseEvent : InputEvent {
    int16_t x; // the cursor's position, written by the mouse on delivery except when moved
    int16_t y;
    float wheel;
};

// Key pressed and released (204, 205).
struct KeyEvent : InputEvent {
    int32_t key;
    int32_t modifiers; // written by the keyboard on delivery
};

// Gamepad button pressed and released (206, 207).
struct GamepadButtonEvent : InputEvent {};

// Gamepad cursor in, moved and out (208-210).
struct CursorEvent : InputEvent {
    int16_t x;
    int16_t y;
};

// Stick, accelerometer and gyroscope (211-213): x, y (and z), or yaw, pitch, roll.
struct SensorEvent : InputEvent {
    float values[3];
};

// Touch pinch, began, moved, ended and cancelled (214-218). A pinch has identifier 0 and carries the
// scale and velocity times 1000 in place of the position.
struct TouchEvent : InputEvent {
    uintptr_t touchId; // the platform's touch object; only equality means anything
    int16_t x;         // screen pixels in the current orientation
    int16_t y;
};

static_assert(sizeof(TouchEvent) <= CoreEvent::kMaxSize, "input records keep the record size limit");

inline bool isInputEventType(uint16_t type) {
    return type >= IET_MOUSE_BTN_DOWN && type <= IET_TOUCHPAD_CANCELLED;
}

} // namespace twf
