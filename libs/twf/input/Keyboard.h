#pragma once

#include "twf/input/InputDevice.h"

namespace twf {

// 96 keys by key index, with the character each key types (0 for none).
class Keyboard : public InputDevice {
public:
    static const InputDeviceType kType;
    static constexpr int32_t kKeyCount = 96;
    // Modifier bits written into key records: either shift, either control, either command key.
    static constexpr int32_t MODIFIER_SHIFT = 1;
    static constexpr int32_t MODIFIER_CONTROL = 2;
    static constexpr int32_t MODIFIER_COMMAND = 4;

    Keyboard();
    const InputDeviceType& getType() const override { return kType; }
    bool onEvent(CoreEvent& event) override;

    static char characterOf(int32_t key);

private:
    bool isDown(int32_t key) const { return keys_[key].isDown(); }

    SimpleButton keys_[kKeyCount];
};

} // namespace twf
