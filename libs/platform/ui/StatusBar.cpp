#include "platform/ui/StatusBar.h"

namespace platform {
namespace {

int32_t orientation = INTERFACE_PORTRAIT;
bool hidden = false;

} // namespace

int32_t statusBarOrientation() {
    return orientation;
}

// Nothing is drawn, so there is nothing to animate.
void setStatusBarOrientation(int32_t newOrientation, bool) {
    orientation = newOrientation;
}

bool isStatusBarHidden() {
    return hidden;
}

void setStatusBarHidden(bool newHidden, bool) {
    hidden = newHidden;
}

void resetStatusBar() {
    orientation = INTERFACE_PORTRAIT;
    hidden = false;
}

} // namespace platform
