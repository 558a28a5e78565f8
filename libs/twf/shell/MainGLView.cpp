/*
 * Turns the platform's touch, pinch and key callbacks into the application's input events. Touches
 * and pinches share one path to gamepad 0, while keys are posted as records of the keyboard
 * device. Input that arrives while there is no App is dropped.
 */
#include "twf/app/App.h"
#include "twf/input/Gamepad.h"
#include "twf/input/InputEvents.h"
#include "twf/input/InputManager.h"
#include "twf/input/Keyboard.h"
#include "twf/shell/GLView.h"

#include <cmath>

namespace twf {
namespace {

void handOver(uint16_t type, uintptr_t touch, float x, float y) {
    App* app = App::getInstance();
    if (!app) return;
    IPhoneController::postTouchEvent(app->getInputManager().getGamepad(0), 0, type, touch, x, y, true);
}

} // namespace

void MainGLView::onTouch(Phase phase, const void* touch, float x, float y) {
    // Indexed by the phase's numeric value, so the order here must follow that of Phase.
    static const uint16_t types[] = {IET_TOUCHPAD_BEGAN, IET_TOUCHPAD_MOVED, IET_TOUCHPAD_ENDED,
                                     IET_TOUCHPAD_CANCELLED};
    // The touch pointer serves as a number that identifies the finger; it is not dereferenced
    // here.
    handOver(types[static_cast<int>(phase)], reinterpret_cast<uintptr_t>(touch), x, y);
}

void MainGLView::onKey(bool pressed, int key) {
    postKey(pressed, key);
}

void MainGLView::postKey(bool pressed, int32_t key) {
    App* app = App::getInstance();
    if (!app) return;
    KeyEvent record{};
    record.device = app->getInputManager().getKeyboard();
    record.key = key;
    record.type = pressed ? IET_KEY_PRESSED : IET_KEY_RELEASED;
    app->getEventManager().postEvent(record);
}

void MainGLView::onPinch(float scale, float velocity) {
    // Scale and velocity travel as whole thousandths.
    handOver(IET_TOUCHPAD_PINCH, 0, std::trunc(scale * 1000.0f), std::trunc(velocity * 1000.0f));
}

} // namespace twf
