#include "platform/apple/IOSApplication.h"

bool IOSApplication::init(twf::CreationSettings& settings) {
    settings.initialOrientation = twf::ORIENTATION_LANDSCAPE_RIGHT;
    settings.allowedOrientations = twf::ORIENTATION_LANDSCAPE_RIGHT | twf::ORIENTATION_LANDSCAPE_LEFT;
    return Application::init(settings);
}

void IOSApplication::update() {
    Application::update();
}
