/*
 * Two file-wide flags, one for a pending request and one for an open browser, carry the state
 * between these calls. A request sets the first; showing clears it, marks the browser open and
 * turns gesture input off; releasing turns input on again. The game report reads neither flag and
 * takes its code from the device kind.
 */
#include "platform/apple/CrossPromotion.h"

#include "core/app/Application.h"
#include "core/input/GestureManager.h"
#include "core/version/VersionStrings.h"
#include "online/twlive/TrackingSender.h"
#include "platform/apple/GameDelegate.h"
#include "twf/log/Log.h"

namespace {

bool requested = false;
bool browserOpen = false;

GestureManager* gestures() {
    Application* app = Application::GetInstance();
    return app ? app->GetGestureManager() : nullptr;
}

} // namespace

void nativeRequestIGP(int32_t languageIndex) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Promotion browser requested in language %d\n",
              languageIndex);
    requested = true;
}

bool nativeIsIGPRequested() {
    return requested;
}

bool nativeHasIGP() {
    return browserOpen;
}

void nativeShowIGP() {
    // Showing twice disables input once, matching the single EnableInput of the release.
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
    GameDelegate* delegate = GameDelegate::sharedInstance();
    // Without a delegate the iPhone code is reported.
    const bool pad = delegate && delegate->runningOniPad();
    sendInfoInterface::IGPSendGameInfo(
        {pad ? GetGameCodeIPad() : GetGameCodeIPhone(), GetGameVersionString()}, languageCode,
        resume ? 1 : 0);
}
