#pragma once

#include <cstdint>
#include <memory>
#include <set>

namespace twf {

class InputDevice;
class Keyboard;
class Mouse;
class IPhoneController;

// The framework's input devices: a keyboard, a mouse and the touch-screen controller with its motion
// sensors. Each frame's update first closes the previous frame for the devices that changed, then
// polls the gyroscope; the queued records reach the devices during the following drain.
class InputManager {
public:
    class Impl;

    InputManager();
    virtual ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    void update();
    void notifyDeviceChanged(InputDevice* device);

    Keyboard* getKeyboard();
    Mouse* getMouse();
    IPhoneController* getGamepad(int32_t index); // there is one gamepad, whatever the index
    int32_t getKeyboardIndex(const InputDevice*) const { return 0; }
    int32_t getMouseIndex(const InputDevice*) const { return 0; }
    int32_t getGamepadIndex(const InputDevice*) const { return 0; }

    void enableAccelerometer(bool on, float intervalSeconds);
    // True when the gyroscope is on afterwards; false when it is off or the device has none.
    bool enableGyroscope(bool on, float intervalSeconds);

private:
    std::set<InputDevice*> changed_;
    std::unique_ptr<Impl> impl_;
};

} // namespace twf
