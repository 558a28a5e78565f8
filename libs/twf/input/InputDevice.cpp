/*
 * Applies button and cursor changes to a device and rolls its state over at the end of a frame. A
 * setter that finds its element registers the device with the input manager, which is what brings
 * about the later endFrame() call.
 */
#include "twf/input/InputDevice.h"

#include "twf/app/App.h"
#include "twf/input/InputManager.h"
#include "twf/text/Console.h"

namespace twf {

const InputDeviceType InputDevice::kType = {InputDeviceType::kTag, "InputDevice"};

void reportPrimitiveIndexOutOfRange(std::atomic<bool>& reported) {
    if (!reported.exchange(true))
        print("%s(%d): %s - %s", "../../include/twf/input/inputDevice", 230, "operator[]", "idx >= mNum");
}

void InputDevice::setButton(int32_t index, bool down) {
    SimpleButton* button = buttons_.find(index);
    if (!button) return;
    // From state 0, a press gives 0x8001, a release 0x0001 and a second press 0x8002; endFrame()
    // then leaves 0xC000. A repeated press without a release is not counted.
    if (button->isDown() != down) {
        if (down) {
            const uint16_t presses = button->pressCount();
            button->state |= SimpleButton::DOWN;
            // The count stops at 0x3FFF, since one more would carry into the WAS_DOWN bit.
            if (presses < SimpleButton::PRESS_COUNT) ++button->state;
        } else {
            button->state &= ~SimpleButton::DOWN;
        }
    }
    notifyChanged();
}

void InputDevice::setCursor(int32_t index, bool inside, int16_t x, int16_t y) {
    Cursor* cursor = cursors_.find(index);
    if (!cursor) return;
    if (inside)
        cursor->flags |= Cursor::INSIDE;
    else
        cursor->flags &= ~Cursor::INSIDE;
    cursor->current = ScreenPosition{x, y};
    notifyChanged();
}

void InputDevice::endFrame() {
    for (SimpleButton& button : buttons_)
        button.state = button.isDown() ? SimpleButton::DOWN | SimpleButton::WAS_DOWN : 0;
    for (Cursor& cursor : cursors_) {
        cursor.flags = (cursor.flags & Cursor::INSIDE) ? Cursor::INSIDE | Cursor::WAS_INSIDE : 0;
        cursor.previous = cursor.current;
    }
}

void InputDevice::notifyChanged() {
    InputManager* manager = manager_;
    if (!manager) {
        App* app = App::getInstance();
        if (!app) return;
        manager = &app->getInputManager();
    }
    manager->notifyDeviceChanged(this);
}

} // namespace twf
