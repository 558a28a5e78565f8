#pragma once

#include "platform/motion/Motion.h"
#include "twf/input/Gamepad.h"
#include "twf/input/InputManager.h"
#include "twf/input/Keyboard.h"
#include "twf/input/Mouse.h"

#include <memory>

namespace twf {

// The platform part of the input manager: the devices of this platform and its motion sensors.
class InputManager::Impl {
public:
    explicit Impl(InputManager& manager);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void enableAccelerometer(bool on, float intervalSeconds);
    bool enableGyroscope(bool on, float intervalSeconds);
    // Posts the gyroscope's attitude while it is on.
    void update();

    Keyboard keyboard;
    Mouse mouse;
    IPhoneController controller;

private:
    class AccelerometerDelegate : public platform::AccelerometerDelegate {
    public:
        explicit AccelerometerDelegate(Impl& impl) : impl_(impl) {}
        void didAccelerate(const platform::AccelerationSample& sample) override;

    private:
        Impl& impl_;
    };

    InputManager& manager_;
    bool accelerometerOn_ = false;
    bool gyroscopeOn_ = false;
    AccelerometerDelegate accelerometerDelegate_;
    std::unique_ptr<platform::MotionManager> motionManager_;
};

} // namespace twf
