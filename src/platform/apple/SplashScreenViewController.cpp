/*
 * Marks the splash check as sent and done in one step, and keeps the last landscape rotation while
 * the status bar is in another orientation.
 */
#include "platform/apple/SplashScreenViewController.h"

#include "platform/ui/StatusBar.h"

void SplashScreenViewController::buttonPressedSplash() {
    checkSent_ = true;
    done_ = true;
}

void SplashScreenViewController::UpdateRotation() {
    const int32_t orientation = platform::statusBarOrientation();
    if (orientation == platform::INTERFACE_LANDSCAPE_RIGHT ||
        orientation == platform::INTERFACE_LANDSCAPE_LEFT)
        rotation_ = orientation;
}
