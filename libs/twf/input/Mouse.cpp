/*
 * Applies mouse records to the buttons, cursor and wheel; moves store the position that button and
 * wheel records are then given.
 */
#include "twf/input/Mouse.h"

#include "twf/input/InputEvents.h"

namespace twf {

const InputDeviceType Mouse::kType = {InputDeviceType::kTag, "Mouse"};

Mouse::Mouse() {
    buttons_ = InputPrimitiveArray<SimpleButton>(buttonStates_, kButtonCount);
    cursors_ = InputPrimitiveArray<Cursor>(&cursor_, 1);
}

void Mouse::endFrame() {
    InputDevice::endFrame();
    wheel_ = 0;
}

bool Mouse::onEvent(CoreEvent& event) {
    MouseEvent& mouse = static_cast<MouseEvent&>(event);
    switch (event.type) {
    case IET_MOUSE_BTN_DOWN:
    case IET_MOUSE_BTN_UP:
        setButton(mouse.index, event.type == IET_MOUSE_BTN_DOWN);
        break;
    case IET_MOUSE_MOVED:
        setCursor(0, true, mouse.x, mouse.y);
        return true;
    case IET_MOUSE_WHEEL:
        wheel_ += mouse.wheel;
        // Registers the mouse so that endFrame() runs and clears the sum; otherwise these steps
        // could carry over into later frames.
        notifyChanged();
        break;
    default:
        return true;
    }
    mouse.x = cursor_.current.x;
    mouse.y = cursor_.current.y;
    return true;
}

} // namespace twf
