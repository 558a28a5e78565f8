#pragma once

#include <cstdint>

namespace platform {

// The platform's interface orientations: where the status bar lies.
enum InterfaceOrientation : int32_t {
    INTERFACE_PORTRAIT = 1,
    INTERFACE_PORTRAIT_UPSIDE_DOWN = 2,
    INTERFACE_LANDSCAPE_RIGHT = 3,
    INTERFACE_LANDSCAPE_LEFT = 4,
};

// The status bar over the application's window. A desktop has none to draw; its state is kept for
// whoever asks, starting upright and shown.
int32_t statusBarOrientation();
void setStatusBarOrientation(int32_t orientation, bool animated);
bool isStatusBarHidden();
void setStatusBarHidden(bool hidden, bool animated);

// Back to upright and shown (for tests).
void resetStatusBar();

} // namespace platform
