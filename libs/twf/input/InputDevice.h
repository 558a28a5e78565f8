#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/input/InputPrimitives.h"
#include "twf/input/TouchPad.h"

#include <cstdint>

namespace twf {

class InputManager;

// One record per device class: the tag "ittr" and the class name.
struct InputDeviceType {
    static constexpr uint32_t kTag = 0x72747469;
    uint32_t tag;
    const char* name;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// An input device: its buttons, sticks, cursors and touch pads, and the two motion sensor vectors.
// Records reach the device before any receiver, so receivers read up-to-date state.
class InputDevice {
public:
    static const InputDeviceType kType;

    InputDevice() = default;
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    virtual const InputDeviceType& getType() const { return kType; }
    // The frame's changes become history: presses are forgotten, "now" becomes "at the last end".
    virtual void endFrame();
    // Updates the device from one of its records; false drops the record before the receivers.
    virtual bool onEvent(CoreEvent& event) { return true; }

    void setButton(int32_t index, bool down);
    void setCursor(int32_t index, bool inside, int16_t x, int16_t y);

    const InputPrimitiveArray<SimpleButton>& buttons() const { return buttons_; }
    const InputPrimitiveArray<AnalogicStick>& sticks() const { return sticks_; }
    const InputPrimitiveArray<Cursor>& cursors() const { return cursors_; }
    const InputPrimitiveArray<TouchPad>& touchPads() const { return touchPads_; }
    const Vector3& accelerometer() const { return accelerometer_; }
    const Vector3& gyroscope() const { return gyroscope_; } // x yaw, y pitch, z roll

    // Null means the application's input manager.
    void setInputManager(InputManager* manager) { manager_ = manager; }

protected:
    void notifyChanged();

    InputPrimitiveArray<SimpleButton> buttons_;
    InputPrimitiveArray<AnalogicStick> sticks_;
    InputPrimitiveArray<Cursor> cursors_;
    InputPrimitiveArray<TouchPad> touchPads_;
    Vector3 accelerometer_;
    Vector3 gyroscope_;

private:
    InputManager* manager_ = nullptr;
};

} // namespace twf
