/*
 * Connects the platform's motion sensors to the controller device. Accelerometer samples arrive
 * through a delegate callback, while the gyroscope's attitude is polled in update(); both are
 * posted as records and do not touch the device directly.
 */
#include "twf/input/InputManagerImpl.h"

#include <cmath>

namespace twf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = static_cast<float>(kPi);
constexpr int kPlatformLandscapeRight = 4;

} // namespace

InputManager::Impl::Impl(InputManager& manager) : manager_(manager), accelerometerDelegate_(*this) {
    for (InputDevice* device : {static_cast<InputDevice*>(&keyboard), static_cast<InputDevice*>(&mouse),
                                static_cast<InputDevice*>(&controller)})
        device->setInputManager(&manager_);
    enableAccelerometer(true, 0.1f);
}

InputManager::Impl::~Impl() {
    platform::Accelerometer& accelerometer = platform::Accelerometer::shared();
    // The accelerometer is shared, so the delegate is cleared only if it is still this object's;
    // left in place, it would point to a destroyed object.
    if (accelerometer.delegate() == &accelerometerDelegate_) accelerometer.setDelegate(nullptr);
    accelerometerOn_ = false;
    if (motionManager_) motionManager_->stopDeviceMotionUpdates();
}

void InputManager::Impl::AccelerometerDelegate::didAccelerate(const platform::AccelerationSample& sample) {
    if (!impl_.accelerometerOn_) return;
    IPhoneController::postAccelerometerEvent(&impl_.controller, static_cast<float>(sample.x),
                                             static_cast<float>(sample.y), static_cast<float>(sample.z));
}

void InputManager::Impl::enableAccelerometer(bool on, float intervalSeconds) {
    platform::Accelerometer& accelerometer = platform::Accelerometer::shared();
    if (on) {
        accelerometer.setDelegate(&accelerometerDelegate_);
        accelerometer.setUpdateInterval(intervalSeconds);
    } else {
        accelerometer.setDelegate(nullptr);
    }
    accelerometerOn_ = on;
}

bool InputManager::Impl::enableGyroscope(bool on, float intervalSeconds) {
    if (on) {
        if (!motionManager_) motionManager_ = std::make_unique<platform::MotionManager>();
        if (motionManager_->isGyroAvailable()) {
            motionManager_->setGyroUpdateInterval(intervalSeconds);
            motionManager_->startDeviceMotionUpdates();
            gyroscopeOn_ = true;
            return true;
        }
    }
    // Switching off and finding no gyroscope both end here. Releasing the motion manager together
    // with clearing the flag keeps the rule update() relies on: while gyroscopeOn_ is true,
    // motionManager_ is not null.
    if (motionManager_) motionManager_->stopDeviceMotionUpdates();
    motionManager_.reset();
    gyroscopeOn_ = false;
    return false;
}

void InputManager::Impl::update() {
    if (!gyroscopeOn_) return;
    const platform::Attitude attitude = motionManager_->attitude();
    float roll = static_cast<float>(attitude.roll - kPi / 2);
    float pitch = static_cast<float>(attitude.pitch);
    if (platform::deviceOrientation() == kPlatformLandscapeRight) {
        // The half turn is taken in the direction that keeps roll within -pi to pi: an attitude
        // roll of 0.5 becomes -1.07 above and 2.07 here.
        roll = roll >= 0 ? roll - kPiF : roll + kPiF;
        pitch = -pitch;
    } else if (roll < -kPiF) {
        // Subtracting the quarter turn can pass -pi, so a full turn is added: an attitude roll of
        // -3.0 gives -4.57, then 1.71.
        roll += 2 * kPiF;
    }
    IPhoneController::postGyroscopeEvent(&controller, static_cast<float>(attitude.yaw), pitch, roll);
}

} // namespace twf
