/*
 * Passes the application's platform queries and commands on to the shared GameDelegate, which is
 * looked up afresh each time and may be null. init, update and onEvent do their platform work
 * first and then hand over to Application, while OnOrientationChanged lets Application go first.
 * Alerts stay in alerts_, paired with the orientation they were last turned to, until RemoveAlert
 * takes them out.
 */
#include "platform/apple/IOSApplication.h"

#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "game/ui/common/MenuQueries.h"
#include "online/twlive/OnlineAccountManager.h"
#include "platform/apple/CrossPromotion.h"
#include "platform/apple/GameDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StatusBar.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr int32_t kAccountBufferSize = 128;

int32_t alertTagCounter = 0;

// Null means there is no shell: the queries below then answer false and the commands do nothing.
GameDelegate* delegate() {
    return GameDelegate::sharedInstance();
}

void printRotationLine(const char* orientation) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", std::string(50, '+').c_str());
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "alert view rotated to %s\n", orientation);
}

} // namespace

IOSApplication::IOSApplication() = default;

IOSApplication::~IOSApplication() = default;

// Null when there is no application object or it is of another type, so callers must test the
// result.
IOSApplication* IOSApplication::GetInstance() {
    return dynamic_cast<IOSApplication*>(twf::App::getInstance());
}

bool IOSApplication::init(twf::CreationSettings& settings) {
    // Set before the base sees the settings. OnOrientationChanged acts on the same two landscape
    // sides and ignores the rest.
    settings.initialOrientation = twf::ORIENTATION_LANDSCAPE_RIGHT;
    settings.allowedOrientations = twf::ORIENTATION_LANDSCAPE_RIGHT | twf::ORIENTATION_LANDSCAPE_LEFT;
    return Application::init(settings);
}

void IOSApplication::update() {
    // At most one of the two steps runs in a frame, and a pending request goes before a release.
    if (nativeIsIGPRequested())
        nativeShowIGP();
    else if (nativeHasIGP() && nativeIsIGPDone())
        nativeReleaseIGP();
    Application::update();
}

bool IOSApplication::onEvent(twf::CoreEvent& event) {
    if (event.type == twf::AET_SYSTEM) {
        const int32_t code = static_cast<twf::CodeEvent&>(event).code;
        const bool background = code == twf::SYSTEM_ENTERED_BACKGROUND;
        // The delegate needs no null test of its own, because IsInTWLiveWebView is true only when
        // there is one. Entering the background passes false, coming back passes true.
        if ((background || code == twf::SYSTEM_WILL_ENTER_FOREGROUND) && IsInTWLiveWebView())
            delegate()->activateTWLiveWebView(!background);
    }
    return Application::onEvent(event);
}

bool IOSApplication::OnOrientationChanged(twf::CoreEvent& event) {
    const bool handled = Application::OnOrientationChanged(event);
    const bool canRotate = CanRotateScreen();
    const int32_t orientation = getOrientation();
    if (!canRotate ||
        (orientation != twf::ORIENTATION_LANDSCAPE_RIGHT && orientation != twf::ORIENTATION_LANDSCAPE_LEFT))
        return handled;
    // SplashScreenViewController::UpdateRotation reads the status bar's orientation, so the bar is
    // turned before the splash.
    if (!IsInTWLiveWebView()) {
        platform::setStatusBarOrientation(orientation == twf::ORIENTATION_LANDSCAPE_RIGHT
                                              ? platform::INTERFACE_LANDSCAPE_RIGHT
                                              : platform::INTERFACE_LANDSCAPE_LEFT,
                                          false);
    }
    if (GameDelegate* shell = delegate()) {
        shell->updateAdBannerOrientation();
        shell->UpdateSplashScreenRotation();
    }
    RotateAlerts(orientation);
    return handled;
}

bool IOSApplication::IsRunningOnIPad() {
    return delegate() && delegate()->runningOniPad();
}

bool IOSApplication::IsSplashScreenOpen() {
    return delegate() && delegate()->isSplashScreenOpen();
}

bool IOSApplication::IsSplashScreenDone() {
    return delegate() && delegate()->isSplashScreenDone();
}

void IOSApplication::LaunchSplashScreen() {
    if (delegate()) delegate()->launchSplashScreen();
}

void IOSApplication::SplashScreenDidFinish() {
    if (delegate()) delegate()->splashScreenDidFinish();
}

bool IOSApplication::IsInTWLiveWebView() {
    return delegate() && delegate()->isInTWLiveWebView();
}

void IOSApplication::CreateTWLiveWebView() {
    if (delegate()) delegate()->createTWLiveWebViewOnMainThread();
}

void IOSApplication::GetTWLiveAccount(std::string& user, std::string& password) {
    char userBuffer[kAccountBufferSize];
    char passwordBuffer[kAccountBufferSize];
    // The lengths go in as the buffers' capacity and come back as the number of characters to
    // take, so the texts need no terminator.
    int32_t userLength = kAccountBufferSize;
    int32_t passwordLength = kAccountBufferSize;
    IOnlineAccountManager* accounts = GetOnlineAccountManager();
    if (accounts->ReadUserInfo(userBuffer, &userLength, passwordBuffer, &passwordLength, false) &&
        userLength > 0 && passwordLength > 0) {
        user.assign(userBuffer, size_t(userLength));
        password.assign(passwordBuffer, size_t(passwordLength));
        accounts->SaveUserInfo(user.c_str(), password.c_str(), false);
    } else {
        // A missing half clears both texts, so the caller never gets a user name without its
        // password.
        user.clear();
        password.clear();
    }
}

void IOSApplication::WelcomeBackTWLive() {
    if (delegate()) delegate()->welcomeBackIfConnectedToTWLive();
}

void IOSApplication::ReleaseTWLiveWebView() {
    if (delegate()) delegate()->releaseTWLiveWebView();
}

void IOSApplication::DestroyFrameBuffer() {
    if (twf::GenericGLView* view = delegate() ? delegate()->getView() : nullptr) view->destroyFrameBuffer();
}

void IOSApplication::CreateFrameBuffer() {
    if (twf::GenericGLView* view = delegate() ? delegate()->getView() : nullptr) view->createFrameBuffer();
}

void IOSApplication::ShowAlert(const char* message, const char* button) {
    // Converting both arguments selects the string form, so this does not call itself; null
    // becomes an empty text and the tag is dropped.
    ShowAlert(std::string(message ? message : ""), std::string(button ? button : ""));
}

int32_t IOSApplication::ShowAlert(const std::string& message, const std::string& button) {
    const LocalizationService* texts = GetLocalizationService();
    // Without a localization service an empty button text stays empty, and so does the title.
    const std::string buttonText = button.empty() && texts ? texts->GetString(kOkButtonText) : button;
    const std::string title = texts ? texts->GetString(kAlertTitleText) : std::string();
    return ShowOneButtonAlert(title, message, buttonText);
}

int32_t IOSApplication::ShowMessage(const std::string& text, const std::string& title) {
    const LocalizationService* texts = GetLocalizationService();
    return ShowOneButtonAlert(title, text, texts ? texts->GetString(kOkButtonText) : std::string());
}

int32_t IOSApplication::ShowOneButtonAlert(const std::string& title, const std::string& message,
                                           const std::string& button) {
    auto alert = std::make_shared<platform::AlertView>(title, message, delegate(), button);
    // Counted up before use, so the first tag is 1 and 0 never marks an alert made here.
    alert->setTag(++alertTagCounter);
    // Listed before it is shown, with the current orientation, so RotateAlerts leaves it alone
    // until the screen turns to another side.
    alerts_.emplace_back(alert, getOrientation());
    platform::AlertView::show(alert);
    return alert->tag();
}

void IOSApplication::AddAlert(std::shared_ptr<platform::AlertView> alert) {
    alerts_.emplace_back(std::move(alert), getOrientation());
}

void IOSApplication::RemoveAlert(const platform::AlertView* alert) {
    // The pointer serves only to identify the entry. One entry goes per call, an unknown alert
    // changes nothing, and the alert may be destroyed here if the list held its last reference.
    auto it = std::find_if(alerts_.begin(), alerts_.end(),
                           [alert](const auto& entry) { return entry.first.get() == alert; });
    if (it != alerts_.end()) alerts_.erase(it);
}

void IOSApplication::RotateAlerts(int32_t orientation) {
    for (auto& [alert, turnedTo] : alerts_) {
        // Needed because the right-hand turn is relative: a second event for the same side would
        // add another half turn. An alert at -π/2 goes to π/2 on turning right, and a repeat would
        // take it on to 3π/2.
        if (turnedTo == orientation) continue;
        if (orientation == twf::ORIENTATION_LANDSCAPE_RIGHT) {
            alert->setSuperviewRotation(alert->superviewRotation() + M_PI);
            printRotationLine("twf::ORIENTATION_LANDSCAPE_RIGHT");
        } else {
            alert->setSuperviewRotation(-M_PI / 2);
            printRotationLine(std::to_string(orientation).c_str());
        }
        turnedTo = orientation;
    }
}

bool IOSApplication::nativeMoveFile(const char* from, const char* to) {
    if (!from || !to) return false;
    // The error_code overloads report failures through this value instead of throwing, so it has
    // to be tested after each step.
    std::error_code error;
    // Moving never replaces what is already at the destination.
    if (std::filesystem::exists(to, error) || error) return false;
    std::filesystem::rename(from, to, error);
    if (!error) return true;
    // A rename cannot cross file systems; only that failure falls back to copying and then
    // deleting the source. The source is removed only after a complete copy, so a failed copy
    // leaves it in place.
    if (error != std::errc::cross_device_link) return false;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
    if (error) return false;
    std::filesystem::remove_all(from, error);
    // False here means that the copy is complete but the source could not be fully removed.
    return !error;
}
