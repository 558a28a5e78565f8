/*
 * Collects the devices that change and closes their frame at the next update, leaving the platform
 * work to the implementation object.
 */
#include "twf/input/InputManager.h"

#include "twf/input/InputManagerImpl.h"

namespace twf {

InputManager::InputManager() : impl_(std::make_unique<Impl>(*this)) {}

InputManager::~InputManager() {
    impl_.reset();
    changed_.clear();
}

void InputManager::update() {
    // The set holds a device once however often it changed, so endFrame() runs once for it, before
    // the gyroscope posts new data.
    for (InputDevice* device : changed_)
        device->endFrame();
    changed_.clear();
    impl_->update();
}

void InputManager::notifyDeviceChanged(InputDevice* device) {
    changed_.insert(device);
}

Keyboard* InputManager::getKeyboard() {
    return &impl_->keyboard;
}

Mouse* InputManager::getMouse() {
    return &impl_->mouse;
}

IPhoneController* InputManager::getGamepad(int32_t) {
    return &impl_->controller;
}

void InputManager::enableAccelerometer(bool on, float intervalSeconds) {
    impl_->enableAccelerometer(on, intervalSeconds);
}

bool InputManager::enableGyroscope(bool on, float intervalSeconds) {
    return impl_->enableGyroscope(on, intervalSeconds);
}

} // namespace twf
