/*
 * Forwards free-function calls to the shared GameDelegate or its root view controller, doing
 * nothing when either is missing, and fills promotion link templates by plain text replacement.
 * The delegate is fetched inside each call, and again inside deferred work, so no pointer to it is
 * kept between calls.
 */
#include "platform/apple/NativeBridges.h"

#include "core/localization/CurrentLanguage.h"
#include "core/version/VersionStrings.h"
#include "platform/app/RunLoop.h"
#include "platform/apple/AdViewController.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/FablemoorVC.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/IOSApplication.h"

namespace {

constexpr double kBannerTurnDelaySeconds = 1.5;

// The search resumes behind the inserted value, so a value that contains its own placeholder
// cannot loop: "LANG-LANG" with "en" becomes "en-LANG", then "en-en". The placeholder must not be
// empty, or it would be found without end.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

FablemoorVC* rootViewController() {
    GameDelegate* delegate = GameDelegate::sharedInstance();
    return delegate ? delegate->rootViewController() : nullptr;
}

} // namespace

void nativeStartAds() {
    if (GameDelegate* delegate = GameDelegate::sharedInstance()) delegate->startAds();
}

void nativeEndAds() {
    if (GameDelegate* delegate = GameDelegate::sharedInstance()) delegate->endAds();
}

void nativeInitAdController() {
    // The caller blocks until the main thread has run this, so it must not hold anything the main
    // thread is waiting for.
    platform::RunLoop::main().performOnMainThreadAndWait([] {
        if (GameDelegate* delegate = GameDelegate::sharedInstance()) delegate->initAdController();
    });
}

bool nativeInitAdControllerStep() {
    GameDelegate* delegate = GameDelegate::sharedInstance();
    return delegate && delegate->initAdControllerStep();
}

void nativeShowAdBanner() {
    GameDelegate* delegate = GameDelegate::sharedInstance();
    if (!delegate) return;
    delegate->showAdBanner();
    // The delegate is looked up again when the timer fires, because the one used above may be gone
    // by then.
    platform::RunLoop::main().addTimer(kBannerTurnDelaySeconds, false, [] {
        if (GameDelegate* shell = GameDelegate::sharedInstance()) shell->updateAdBannerOrientation();
    });
}

void nativeHideAdBanner() {
    if (GameDelegate* delegate = GameDelegate::sharedInstance()) delegate->hideAdBanner();
}

void nativeShowFreeCash() {
    if (GameDelegate* delegate = GameDelegate::sharedInstance()) delegate->showFreeCash();
}

void nativeBuildPromoURL(std::string& result, const std::string& linkTemplate, const std::string& category,
                         const std::string& promotedGame) {
    IOSApplication* app = IOSApplication::GetInstance();
    // Without an IOSApplication the iPhone code is used.
    const std::string ownGame = app && app->IsRunningOnIPad() ? GetGameCodeIPad() : GetGameCodeIPhone();
    DeviceInfo device;
    GetDeviceInfo(device);
    // Work goes on in a copy and result is written last, so result may be the same string as one
    // of the inputs.
    std::string text = linkTemplate;
    replaceAll(text, "FROMGAME", ownGame);
    replaceAll(text, "TOGAME", ownGame);
    replaceAll(text, "COUNTRY", device.countryCode);
    replaceAll(text, "LANG", GetCurrentLanguageCode());
    replaceAll(text, "DEVICE", device.machine);
    replaceAll(text, "VERSION", GetGameVersionString());
    replaceAll(text, "FIRMWARE", device.osVersion);
    replaceAll(text, "UDIDPHONE", AdViewController::macaddressADS());
    replaceAll(text, "PROMOTEDGAME", promotedGame.empty() ? ownGame : promotedGame);
    // The category goes in last, so placeholder names inside it stay as they are, whereas those in
    // earlier values can still be replaced.
    replaceAll(text, "PUSHCTG", category);
    result = text;
}

void nativeBuildPromoURLSimple(std::string& result, const std::string& linkTemplate) {
    // The empty game falls back to the own game code, and "PUSHCTG" is simply removed.
    nativeBuildPromoURL(result, linkTemplate, std::string(), std::string());
}

void nativeStartEditingMonsterName(const char* name) {
    if (FablemoorVC* controller = rootViewController()) controller->startEditingMonsterName(name ? name : "");
}

void nativeEndEditingMonsterName() {
    if (FablemoorVC* controller = rootViewController()) controller->endEditingMonsterName();
}
