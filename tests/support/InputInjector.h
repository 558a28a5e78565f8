#pragma once

// Input records as the gesture manager hands them to a layer's receiver: touches (215-218) as a
// TouchGesture with its drag flag and gesture kind, the accelerometer (212) and key releases (205) as
// the framework's own records. Each answer is the receiver's (1: consumed).
#include "core/input/InputReceiver.h"
#include "core/input/TouchGesture.h"
#include "twf/input/InputEvents.h"

#include <cstdint>

namespace testsupport {

class InputInjector {
public:
    explicit InputInjector(InputReceiver& receiver) : receiver_(receiver) {}

    int32_t Touch(uint16_t type, int16_t x, int16_t y, bool dragging = false,
                  int32_t gesture = TouchGesture::NONE) {
        TouchGesture touch;
        touch.type = type;
        touch.x = x;
        touch.y = y;
        touch.dragging = dragging ? 1 : 0;
        touch.kind = gesture;
        return receiver_.OnInput(&touch);
    }
    int32_t Began(int16_t x, int16_t y, int32_t gesture = TouchGesture::NONE) {
        return Touch(twf::IET_TOUCHPAD_BEGAN, x, y, false, gesture);
    }
    int32_t Moved(int16_t x, int16_t y, bool dragging = true) {
        return Touch(twf::IET_TOUCHPAD_MOVED, x, y, dragging);
    }
    int32_t Ended(int16_t x, int16_t y) { return Touch(twf::IET_TOUCHPAD_ENDED, x, y); }
    int32_t Cancelled(int16_t x, int16_t y) { return Touch(twf::IET_TOUCHPAD_CANCELLED, x, y); }

    int32_t Motion(float x, float y, float z) {
        twf::SensorEvent motion{};
        motion.type = twf::IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED;
        motion.values[0] = x;
        motion.values[1] = y;
        motion.values[2] = z;
        return receiver_.OnInput(&motion);
    }
    int32_t KeyReleased(int32_t key) {
        twf::KeyEvent release{};
        release.type = twf::IET_KEY_RELEASED;
        release.key = key;
        return receiver_.OnInput(&release);
    }

private:
    InputReceiver& receiver_;
};

} // namespace testsupport
