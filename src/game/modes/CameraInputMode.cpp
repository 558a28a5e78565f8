/*
 * Hands drags, pinches and keys to the cameras and reports whether they were used; without an
 * event or cameras it uses nothing.
 */
#include "game/modes/CameraInputMode.h"

#include "core/input/TouchGesture.h"
#include "engine/camera/CameraManager.h"

bool CameraInputMode::HandleInput(twf::CoreEvent* event) {
    if (!event || !cameras_) return false;
    switch (event->type) {
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED:
        // The cast relies on the touch cases above.
        if (!static_cast<const TouchGesture*>(event)->dragging) return false;
        return cameras_->OnInput(event) != 0;
    case twf::IET_TOUCHPAD_PINCH:
    case twf::IET_KEY_PRESSED:
    case twf::IET_KEY_RELEASED:
        return cameras_->OnInput(event) != 0;
    default:
        return false;
    }
}
