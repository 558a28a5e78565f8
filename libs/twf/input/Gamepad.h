#pragma once

#include "twf/input/InputDevice.h"

namespace twf {

// Four buttons, four cursors, one touch pad and the motion sensors.
class Gamepad : public InputDevice {
public:
    static const InputDeviceType kType;
    static constexpr int32_t kButtonCount = 4;
    static constexpr int32_t kCursorCount = 4;

    Gamepad();
    const InputDeviceType& getType() const override { return kType; }
    bool onEvent(CoreEvent& event) override;

private:
    SimpleButton buttonStates_[kButtonCount];
    Cursor cursorStates_[kCursorCount];
    TouchPad touchPad_;
};

// The touch screen and motion sensors of the device. The shell and the sensor callbacks post through
// it; the records reach the controller, then the receivers, with the next frame's drain.
class IPhoneController : public Gamepad {
public:
    static const InputDeviceType kType;

    const InputDeviceType& getType() const override { return kType; }

    // With `convert`, (x, y) is a view point turned into screen pixels (not for a pinch, whose x and
    // y are its scale and velocity times 1000); otherwise both are truncated as they are.
    static void postTouchEvent(IPhoneController* device, int32_t touchPad, uint16_t type, uintptr_t touchId,
                               float x, float y, bool convert);
    static void postAccelerometerEvent(IPhoneController* device, float x, float y, float z);
    static void postGyroscopeEvent(IPhoneController* device, float yaw, float pitch, float roll);
};

} // namespace twf
