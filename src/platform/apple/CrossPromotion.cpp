#include "platform/apple/CrossPromotion.h"

#include "core/app/Application.h"
#include "core/input/GestureManager.h"

namespace {

bool requested = false;
bool browserOpen = false;
CrossPromotionInfo lastInfo;

GestureManager* gestures() {
    Application* app = Application::GetInstance();
    return app ? app->GetGestureManager() : nullptr;
}

} // namespace

void nativeRequestIGP() {
    requested = true;
}

bool nativeIsIGPRequested() {
    return requested;
}

bool nativeHasIGP() {
    return browserOpen;
}

void nativeShowIGP() {
    if (!browserOpen) {
        browserOpen = true;
        if (GestureManager* input = gestures()) input->DisableInput();
    }
    requested = false;
}

bool nativeIsIGPDone() {
    return true;
}

void nativeReleaseIGP() {
    if (!browserOpen) return;
    browserOpen = false;
    if (GestureManager* input = gestures()) input->EnableInput();
}

void IGPSendGameInfo(int32_t languageCode, int32_t resume) {
    lastInfo.languageCode = languageCode;
    lastInfo.resume = resume;
    ++lastInfo.sent;
}

const CrossPromotionInfo& GetLastCrossPromotionInfo() {
    return lastInfo;
}
