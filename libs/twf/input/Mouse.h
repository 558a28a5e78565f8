#pragma once

#include "twf/input/InputDevice.h"

namespace twf {

// Nine buttons, one cursor and a wheel that adds up the steps of the frame.
class Mouse : public InputDevice {
public:
    static const InputDeviceType kType;
    static constexpr int32_t kButtonCount = 9;

    Mouse();
    const InputDeviceType& getType() const override { return kType; }
    void endFrame() override;
    bool onEvent(CoreEvent& event) override;

    float wheel() const { return wheel_; }

private:
    SimpleButton buttonStates_[kButtonCount];
    Cursor cursor_;
    float wheel_ = 0;
};

} // namespace twf
