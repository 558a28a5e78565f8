#include "platform/apple/IOSApplication.h"

#include "platform/apple/CrossPromotion.h"

#include <cstdio>

namespace {

int32_t alertTagCounter = 0;

} // namespace

bool IOSApplication::init(twf::CreationSettings& settings) {
    settings.initialOrientation = twf::ORIENTATION_LANDSCAPE_RIGHT;
    settings.allowedOrientations = twf::ORIENTATION_LANDSCAPE_RIGHT | twf::ORIENTATION_LANDSCAPE_LEFT;
    return Application::init(settings);
}

void IOSApplication::update() {
    if (nativeIsIGPRequested())
        nativeShowIGP();
    else if (nativeHasIGP() && nativeIsIGPDone())
        nativeReleaseIGP();
    Application::update();
}

// There is no alert view on this platform: the alert is a line on standard output.
int32_t IOSApplication::ShowAlert(const std::string& message, const std::string& button) {
    std::printf("Alert: %s [%s]\n", message.c_str(), button.c_str());
    return ++alertTagCounter;
}
