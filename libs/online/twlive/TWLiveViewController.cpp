/*
 * Runs the online portal in a web view laid over the game, or hands over to the native portal on
 * devices that need the old interface. A start downloads the portal's settings, reads the allowed
 * orientations and images from them, then loads the portal page; after that the page steers the
 * controller through special addresses caught in webViewShouldStartLoad. A repeating watchdog
 * timer and connectionWasOk_ work as a pair: if a load has not proved good when the timer fires,
 * the portal closes with an alert. The controller owns its views through unique pointers, and the
 * view tree gets bare pointers to them.
 */
#include "online/twlive/TWLiveViewController.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/OnlineAccountManager.h"
#include "online/twlive/PortalCipher.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/native/NativePortalController.h"
#include "online/twlive/native/PortalScreen.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/motion/Motion.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewKinds.h"
#include "platform/url/Url.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using twlive::logLine;

// A path to append to the base address, with upper-case placeholders that link() has filled from
// the values of the last start.
constexpr char kSettingsTemplate[] =
    "/scripts/"
    "settings.php?udid=UDIDPHONE&lg=LANG&d=DEVICE_IPHONE&f=FIRMWARE_IPHONE&TGI=TGI_GAME&igp_code=FROM&"
    "game_ver=GAME_VERSION&type=IOS&ver=1.0.1";
constexpr char kPortalTemplate[] =
    "/twlive3d/"
    "?udid=UDIDPHONE&lg=LANG&d=DEVICE_IPHONE&f=FIRMWARE_IPHONE&apptype=_html5&TGI=TGI_GAME&igp_code=FROM&"
    "game_ver=GAME_VERSION&height=HEIGHT_PHONE&width=WIDTH_PHONE&leftframe=yes&type=IOS&country=CTRY&"
    "trophies=TROPHIES_LIST&ver=1.0.1";
// The exit command must be the whole address, in any letter case; the play and popup commands are
// prefixes matched with exact case, and what follows them is their argument.
constexpr char kExitCommand[] = "exit:";
constexpr char kPlayCommand[] = "play:";
constexpr char kPopupCommand[] = "ifunc:showPopupMessage:";
constexpr char kStoreScheme[] = "itms-apps://";
constexpr char kPlayCategory[] = "ctg=PLAY";
constexpr char kGameIdPart[] = "gameid=";
constexpr int32_t kFirstNewInterfaceVersion = 5;
constexpr double kRefreshSeconds = 0.001;
constexpr double kStopRefreshSeconds = 2.0;
constexpr double kStatusBarDelaySeconds = 0.5;
constexpr double kSlideSeconds = 0.5;
constexpr double kHoldSeconds = 3.0;

const platform::Rect kPhoneScreen{0, 0, 320, 480};
const platform::Rect kPadScreen{0, 0, 768, 1024};

// An empty prefix matches nothing. Without that rule an empty store prefix in the settings would
// turn every address into a store link.
bool startsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

bool isPortrait(int32_t orientation) {
    return orientation == platform::INTERFACE_PORTRAIT ||
           orientation == platform::INTERFACE_PORTRAIT_UPSIDE_DOWN;
}

bool isLandscape(int32_t orientation) {
    return orientation == platform::INTERFACE_LANDSCAPE_RIGHT ||
           orientation == platform::INTERFACE_LANDSCAPE_LEFT;
}

// Radians for the root view's geometry; an unknown orientation counts as upright.
double rotationOf(int32_t orientation) {
    switch (orientation) {
    case platform::INTERFACE_PORTRAIT_UPSIDE_DOWN:
        return M_PI;
    case platform::INTERFACE_LANDSCAPE_RIGHT:
        return M_PI / 2;
    case platform::INTERFACE_LANDSCAPE_LEFT:
        return -M_PI / 2;
    default:
        return 0;
    }
}

} // namespace

// Made on the first call and kept until the program ends, which the timers and notification
// handlers rely on, as they capture the bare pointer.
TWLiveViewController* TWLiveViewController::sharedSingleton() {
    static TWLiveViewController controller;
    return &controller;
}

TWLiveViewController::TWLiveViewController() = default;

TWLiveViewController::~TWLiveViewController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kDeviceOrientationDidChange,
                                                                 nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kKeyboardWillChangeFrame,
                                                                 nullptr);
}

// The version is compared by its leading number, not as text: "4.3" gives 4 and needs the old
// interface, while "10.1" gives 10 and does not.
bool TWLiveViewController::isOldInterfaceRequiredOnCurrentDevice() {
    return !isDynamicServerRedirectionSupported() ||
           std::atoi(platform::deviceFacts().systemVersion.c_str()) < kFirstNewInterfaceVersion;
}

// A device that cannot tell its interface idiom counts as a phone.
bool TWLiveViewController::isDeviceIPad() {
    const platform::DeviceFacts& device = platform::deviceFacts();
    return device.answersInterfaceIdiom && device.interfaceIdiom != 0;
}

// Devices with the old interface get no handlers, since the native portal does the work there. The
// rotation handler may fire while the portal is closed; didRotate then returns at once.
void TWLiveViewController::setupAfterLaunching() {
    setUp_ = true;
    if (isOldInterfaceRequiredOnCurrentDevice()) return;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kDeviceOrientationDidChange, nullptr,
        [this](const platform::Notification&) { didRotate(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kKeyboardWillChangeFrame, nullptr,
        [](const platform::Notification&) { logLine("keyboard will show"); });
}

// Splits at commas and skips empty parts: "3,,7" announces trophies 3 and 7. The search result is
// capped at the text's size, so the last part needs no comma after it.
void TWLiveViewController::notifyNativeTrophies(const std::string& trophiesList) const {
    size_t start = 0;
    while (start < trophiesList.size()) {
        const size_t end = std::min(trophiesList.find(',', start), trophiesList.size());
        if (end > start) {
            const int32_t trophy = twlive::DecimalValue(trophiesList.substr(start, end - start));
            if (isDeviceIPad())
                twliveViewControllerIPad::sharedSingleton()->NotifyTrophy(trophy);
            else
                twliveViewController::sharedSingleton()->NotifyTrophy(trophy);
        }
        start = end + 1;
    }
}

// Covers both kinds of portal, so startTwlive cannot open the web portal over a native one or the
// other way round.
bool TWLiveViewController::isInTWLive() const {
    if (inTwlive_) return true;
    return isDeviceIPad() ? twliveViewControllerIPad::sharedSingleton()->isInTWLive()
                          : twliveViewController::sharedSingleton()->isInTWLive();
}

// The tablet portal is forced to portrait, status bar included; on a phone the orientation in
// PortalStart keeps its default.
void TWLiveViewController::startNativePortal(const StartRequest& request) const {
    twlive::PortalStart start;
    start.languageIndex = request.languageIndex;
    start.gameView = request.overlay;
    if (!request.deviceToken.empty()) start.deviceToken = request.deviceToken;
    start.createAccount = request.isCreateAccount;
    if (isDeviceIPad()) {
        platform::setStatusBarOrientation(platform::INTERFACE_PORTRAIT, false);
        start.orientation = platform::INTERFACE_PORTRAIT;
        twliveViewControllerIPad::sharedSingleton()->screen().start(start);
    } else {
        twliveViewController::sharedSingleton()->screen().start(start);
    }
}

// Reads settings_ and lastStart_, so startTwlive must fill both before the first link is built.
std::string TWLiveViewController::link(const std::string& linkTemplate) const {
    twlive::LinkValues values;
    values.gameVersion = lastStart_.gameVersion;
    values.gameCode = lastStart_.gameCode;
    values.tgi = lastStart_.gameTGI;
    values.trophies = lastStart_.trophiesList;
    values.languageIndex = lastStart_.languageIndex;
    values.iPad = isDeviceIPad();
    return settings_.baseAddress + twlive::fillPortalLink(linkTemplate, values);
}

void TWLiveViewController::startTwlive(const StartRequest& request) {
    if (isInTWLive()) return;
    if (isOldInterfaceRequiredOnCurrentDevice()) {
        notifyNativeTrophies(request.trophiesList);
        startNativePortal(request);
        return;
    }
    ++starts_;
    settings_ = twlive::readPortalSettings();
    lastStart_ = request;
    // Must be false before the watchdog starts, or a flag left from an earlier session would hide
    // a failed start. The watchdog covers the settings download as well as the page.
    connectionWasOk_ = false;
    inTwlive_ = true;
    currentOrientation_ = platform::INTERFACE_PORTRAIT;
    originalOrientation_ = request.orientation;
    startWatchdog();

    const bool pad = isDeviceIPad();
    indicator_ = std::make_unique<platform::ActivityIndicatorView>();
    rootView_ = std::make_unique<platform::View>();
    rootView_->setFrame(pad ? kPadScreen : kPhoneScreen);
    webView_ = std::make_unique<platform::WebView>();
    webView_->setFrame(pad ? kPadScreen : kPhoneScreen);
    // Centred on the portrait screen: 368 + 16 = 384 is half of 768, and 144 + 16 = 160 is half of
    // 320.
    indicator_->setFrame(pad ? platform::Rect{368, 496, 32, 32} : platform::Rect{144, 224, 32, 32});
    // The indicator goes straight onto the overlay because the root view joins it only in
    // loadPortalPage, after the settings have arrived.
    if (request.overlay) request.overlay->addSubview(indicator_.get());
    indicator_->startAnimating();
    rootView_->setBackgroundColour(platform::Colour{1, 0, 0, 1});
    rotateToCurrentOrientation();

    platform::UrlRequest settings;
    settings.url = link(kSettingsTemplate);
    settingsRequest_ = std::make_unique<twlive::PortalRequest>(
        settings, [this](const std::string& text) { settingsDidFinish(text); },
        [this] { settingsDidFail(); });

    // Made before any popup can be asked for; showPopupWithString does nothing without it.
    bannerLabel_ = std::make_unique<platform::Label>();
    twlive::styleBannerLabel(*bannerLabel_, pad);
}

// Sets the status bar's orientation again every millisecond until stopRefresh ends it. An earlier
// timer is removed first, because only one handle is kept.
void TWLiveViewController::reloadTwlive() {
    if (refreshTimer_) platform::RunLoop::main().removeTimer(refreshTimer_);
    refreshTimer_ = platform::RunLoop::main().addTimer(
        kRefreshSeconds, true, [this] { platform::setStatusBarOrientation(currentOrientation_, false); });
}

// Reloads the page now and once more after two seconds, when the refresh timer also ends. The web
// view is checked again inside the timer because the portal may have closed in the meantime.
void TWLiveViewController::stopRefresh() {
    platform::RunLoop::main().addTimer(kStopRefreshSeconds, false, [this] {
        if (webView_) webView_->reload();
        if (refreshTimer_) platform::RunLoop::main().removeTimer(refreshTimer_);
        refreshTimer_ = 0;
    });
    if (webView_) webView_->reload();
}

void TWLiveViewController::settingsDidFinish(const std::string& text) {
    // Empties the member at once but keeps the request alive to the end of this function, which is
    // running inside that request's own callback.
    std::unique_ptr<twlive::PortalRequest> done = std::move(settingsRequest_);
    readSettings(text);
    loadPortalPage();
    logLine("connectionDidFinishLoading...\n");
}

// Takes the settings line by line, with keys in any letter case. An orientation is allowed only by
// the value "YES", and one that is not mentioned keeps its former permission.
void TWLiveViewController::readSettings(const std::string& text) {
    const bool pad = isDeviceIPad();
    images_ = std::make_unique<twlive::ImageLoads>();
    for (const auto& [key, value] : twlive::replyLines(text)) {
        if (twlive::equalsIgnoringCase(key, "Portrait"))
            allowsPortrait_ = twlive::equalsIgnoringCase(value, "YES");
        if (twlive::equalsIgnoringCase(key, "Landscape")) {
            logLine("value=%s;\n", value.c_str());
            allowsLandscape_ = twlive::equalsIgnoringCase(value, "YES");
        }
        // A portrait view turns to landscape as soon as portrait is not allowed. A game that
        // started in landscape right stays on that side; any other start goes to landscape left.
        if (!allowsPortrait_ && isPortrait(currentOrientation_)) {
            currentOrientation_ = originalOrientation_ == platform::INTERFACE_LANDSCAPE_RIGHT
                                      ? platform::INTERFACE_LANDSCAPE_RIGHT
                                      : platform::INTERFACE_LANDSCAPE_LEFT;
            platform::setStatusBarOrientation(currentOrientation_, false);
        }
        rotateToCurrentOrientation();
        if (twlive::equalsIgnoringCase(key, "Icon")) {
            iconURL_ = value;
            iconImageView_ = images_->icon(value, pad);
        } else if (twlive::equalsIgnoringCase(key, "Header")) {
            headerURL_ = value;
            bannerImageView_ = std::make_unique<platform::ImageView>();
            // Parked just above the top edge: -76 + 76 and -50 + 50 both put its lower edge at 0.
            // showPopupWithString slides it down from there.
            bannerImageView_->setFrame(pad ? platform::Rect{284, -76, 456, 76}
                                           : platform::Rect{80, -50, 320, 50});
            images_->load(value, bannerImageView_.get());
        }
    }
}

// Needs the views made by startTwlive and the permissions from readSettings. A new account gets an
// extra parameter in the address; otherwise the request is built with the stored user name and
// password.
void TWLiveViewController::loadPortalPage() {
    stopIndicator();
    rootView_->addSubview(webView_.get());
    const std::string address = link(kPortalTemplate);
    platform::UrlRequest request;
    if (lastStart_.isCreateAccount) {
        request.url = address + "&createaccount=yes";
    } else {
        OnlineAccountManager store;
        request = twlive::logInRequest(address, store.ReadUserName(), store.ReadPassword());
    }
    logLine("urlAddressTWLive = %s\n", request.url.c_str());
    // The delegate is set before loading, so that the first request already passes through
    // webViewShouldStartLoad and restarts the watchdog.
    webView_->setDelegate(this);
    if (lastStart_.overlay) lastStart_.overlay->addSubview(rootView_.get());
    webView_->loadRequest(request);
}

void TWLiveViewController::settingsDidFail() {
    showAlert(noConnectionAlert());
    giveUpStart();
    logLine("connectiondidFailWithError...\n");
}

// Undoes startTwlive when the settings did not arrive. There is no banner or icon to drop, since
// readSettings makes those.
void TWLiveViewController::giveUpStart() {
    inTwlive_ = false;
    bannerLabel_.reset();
    webView_.reset();
    stopWatchdog();
    stopIndicator();
    rootView_.reset();
    std::unique_ptr<twlive::PortalRequest> failed = std::move(settingsRequest_);
}

platform::AlertViewDelegate* TWLiveViewController::alertDelegate() {
    return this;
}

std::shared_ptr<platform::AlertView> TWLiveViewController::noConnectionAlert() {
    const twlive::PortalLanguage& language = twlive::portalLanguage(lastStart_.languageIndex);
    return std::make_shared<platform::AlertView>("", language.noConnection, alertDelegate(), language.ok);
}

void TWLiveViewController::showAlert(std::shared_ptr<platform::AlertView> alert) {
    platform::AlertView::show(alert);
}

// Only takes the indicator off the screen. The object stays, because webViewShouldStartLoad shows
// it again for the next page.
void TWLiveViewController::stopIndicator() {
    if (!indicator_) return;
    indicator_->stopAnimating();
    indicator_->removeFromSuperview();
}

// The address must use https, and the host must be followed by the end, "/", ":" or "?", so a
// longer host name that merely begins with the same text does not match. The length is compared
// first, which keeps address[after] within the text.
bool TWLiveViewController::isPortalPage(const std::string& address) const {
    const std::string host = settings_.host();
    if (host.empty() || !startsWith(address, "https://" + host)) return false;
    const size_t after = std::string("https://").size() + host.size();
    return address.size() == after || address[after] == '/' || address[after] == ':' || address[after] == '?';
}

// Returning true lets the web view go on with the request, false drops it. The tests run in a
// fixed order: exit, play, store links, popup, store scheme. What passes them all is treated as a
// page load, with the indicator and a fresh watchdog.
bool TWLiveViewController::webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest& request,
                                                  platform::NavigationType) {
    const std::string& address = request.url;
    logLine("\nshould start load with url:%s\n", address.c_str());
    const twlive::PortalLanguage& language = twlive::portalLanguage(lastStart_.languageIndex);
    if (twlive::equalsIgnoringCase(address, kExitCommand)) {
        platform::setStatusBarOrientation(currentOrientation_, false);
        logLine("status bar orientation:%d\n", platform::statusBarOrientation());
        logLine("_currentOrientation status bar orientation:%d\n", currentOrientation_);
        // "Yes" is listed first because alertViewDidDismiss quits on button 0; "No" leaves the
        // portal open.
        showAlert(std::make_shared<platform::AlertView>("", language.exitQuestion, alertDelegate(),
                                                        std::nullopt,
                                                        std::vector<std::string>{language.yes, language.no}));
        return false;
    }
    // Remembers the game being visited, so that a play command that cannot be opened can lead back
    // to it. This only records; the address goes on through the tests below.
    if (address.find(kPlayCategory) != std::string::npos) {
        size_t start = 0;
        while (start <= address.size()) {
            const size_t end = std::min(address.find('&', start), address.size());
            const std::string part = address.substr(start, end - start);
            if (startsWith(part, kGameIdPart)) {
                logLine("param = %s\n", part.c_str());
                const size_t equals = part.find('=');
                const size_t next = part.find('=', equals + 1);
                // The value runs to a second "=" or to the end of the part: both "gameid=42" and
                // "gameid=42=x" give "42". If several parts match, the last one counts.
                lastGameIDVisited_ =
                    part.substr(equals + 1, next == std::string::npos ? next : next - equals - 1);
                logLine("_lastGameIDVisited = %s\n", lastGameIDVisited_.c_str());
            }
            start = end + 1;
        }
    }
    // Set when the play target could not be opened and the portal is loaded again at the last
    // visited game. It skips the store and popup tests, so the code falls through to the page-load
    // steps and the return trip gets its own indicator and watchdog.
    bool unopenedPlay = false;
    if (startsWith(address, kPlayCommand)) {
        // Keeps the watchdog from closing the portal while the player is in another application.
        connectionWasOk_ = true;
        // The array size counts the terminating zero, so 6 - 1 = 5 characters of "play:" are
        // dropped.
        const std::string target = address.substr(sizeof(kPlayCommand) - 1);
        if (platform::isUrl(target) && platform::openUrl(target)) {
            stopIndicator();
            return true;
        }
        const std::string portal = link(kPortalTemplate);
        logLine("urlAddressTWLive = %s\n", portal.c_str());
        logLine("_lastGameIDVisited = %s\n", lastGameIDVisited_.c_str());
        platform::UrlRequest back;
        back.url = portal + "&goto=" + lastGameIDVisited_;
        webView_->setDelegate(this);
        webView_->loadRequest(back);
        unopenedPlay = true;
    }
    // Both the store prefix and the short links come from the portal settings; empty entries match
    // nothing, as startsWith refuses them.
    bool storeLink = startsWith(address, settings_.appStorePrefix);
    for (const std::string& prefix : settings_.shortLinkPrefixes)
        storeLink = storeLink || startsWith(address, prefix);
    if (!unopenedPlay && storeLink) {
        connectionWasOk_ = true;
        platform::openUrl(address);
        stopIndicator();
        return true;
    }
    if (!unopenedPlay && startsWith(address, kPopupCommand)) {
        std::string param = address.substr(sizeof(kPopupCommand) - 1);
        // Only carriage returns are trimmed, at both ends. Text made of nothing else becomes
        // empty, which avoids a substr from npos.
        const size_t first = param.find_first_not_of('\r');
        const size_t last = param.find_last_not_of('\r');
        param = first == std::string::npos ? std::string() : param.substr(first, last - first + 1);
        logLine("param:%s\n", param.c_str());
        const size_t colon = param.find(':');
        const std::string field0 = param.substr(0, colon);
        // "TEXT:YES:more" gives "TEXT" and "YES". Without a second colon the count becomes very
        // large and substr stops at the end of the text.
        const std::string field1 = colon == std::string::npos
                                       ? std::string()
                                       : param.substr(colon + 1, param.find(':', colon + 1) - colon - 1);
        logLine("params[0]=%s\n", field0.c_str());
        // Text that cannot be decoded gives an empty popup instead of an error.
        showPopupWithString(twlive::decode(field0).value_or(""), twlive::equalsIgnoringCase(field1, "YES"));
        return false;
    }
    if (!unopenedPlay && startsWith(address, kStoreScheme)) return true;
    // These frames are centred on a landscape root view: 496 + 16 = 512 is half of 1024, and 224 +
    // 16 = 240 is half of 480.
    indicator_->setFrame(isDeviceIPad() ? platform::Rect{496, 368, 32, 32}
                                        : platform::Rect{224, 144, 32, 32});
    rootView_->addSubview(indicator_.get());
    indicator_->startAnimating();
    // Each page load has to prove itself again. Restarting the timer gives it the full period, not
    // the rest of the previous page's.
    connectionWasOk_ = false;
    stopWatchdog();
    startWatchdog();
    return true;
}

void TWLiveViewController::webViewDidFinishLoad(platform::WebView& view) {
    stopIndicator();
    connectionWasOk_ = true;
    OnlineAccountManager store;
    // Only a page of the portal's own host may change the stored log-in; script variables of the
    // same names on another page are ignored.
    if (isPortalPage(view.pageAddress())) {
        store.SaveUserName(view.evaluate("sUserName"), view.evaluate("sPassword"));
        // Runs after the save, so a page that reports a log-out ends with the stored account
        // cleared even though it still gave a name and password.
        if (twlive::equalsIgnoringCase(view.evaluate("isLoggedOut"), "1")) store.Reset();
    }
    logLine("username:%s\n", store.ReadUserName().c_str());
}

// Nothing to do here: connectionWasOk_ stays false after the page-load steps, and the watchdog
// closes the portal when it next fires.
void TWLiveViewController::webViewDidFailLoad(platform::WebView&, const std::string&) {}

// The handle is overwritten, so a running watchdog must be stopped first; otherwise it would go on
// firing with no way to remove it.
void TWLiveViewController::startWatchdog() {
    watchdog_ =
        platform::RunLoop::main().addTimer(kWatchdogSeconds, true, [this] { showHTTPErrorConnection(); });
}

void TWLiveViewController::stopWatchdog() {
    if (watchdog_) platform::RunLoop::main().removeTimer(watchdog_);
    watchdog_ = 0;
}

// The timer repeats, so after a good load each firing ends at the first line. The alert can be
// built after quitting because quitTwlive leaves lastStart_, and with it the language, untouched.
void TWLiveViewController::showHTTPErrorConnection() {
    if (connectionWasOk_) return;
    quitTwlive();
    showAlert(noConnectionAlert());
}

// Serves the exit question and the connection alert alike. After the latter the portal is already
// closed, and quitTwlive merely finds its members empty.
void TWLiveViewController::alertViewDidDismiss(platform::AlertView&, int buttonIndex) {
    if (buttonIndex == 0) quitTwlive();
}

bool TWLiveViewController::orientationAllowed(int32_t orientation) const {
    return (isPortrait(orientation) && allowsPortrait_) || (isLandscape(orientation) && allowsLandscape_);
}

// Turns the root view as a whole. Landscape swaps the sides, so a phone's 320 by 480 becomes 480
// by 320 with a quarter turn, while the centre stays where it was.
void TWLiveViewController::rotateToCurrentOrientation() {
    if (!rootView_ || currentOrientation_ < platform::INTERFACE_PORTRAIT ||
        currentOrientation_ > platform::INTERFACE_LANDSCAPE_LEFT)
        return;
    const platform::Rect screen = isDeviceIPad() ? kPadScreen : kPhoneScreen;
    const bool wide = isLandscape(currentOrientation_);
    const float width = wide ? screen.height : screen.width;
    const float height = wide ? screen.width : screen.height;
    platform::ViewGeometry geometry = rootView_->geometry();
    geometry.width = width;
    geometry.height = height;
    geometry.rotation = rotationOf(currentOrientation_);
    rootView_->setGeometry(geometry);
    if (webView_) {
        // Fills the root view, centred at (240, 160) for a phone in landscape. Its own rotation is
        // 0 because it already turns with its parent.
        webView_->setGeometry({{width / 2, height / 2}, width, height, 0});
        hideKeyboardForSubViewsOfView(*webView_);
    }
    // The status bar follows only into an orientation the settings allow.
    if (orientationAllowed(currentOrientation_))
        platform::setStatusBarOrientation(currentOrientation_, false);
}

// Puts the status bar back first, even when the turn is then ignored. Device orientations are
// compared directly with the interface values, and one outside the four changes nothing.
void TWLiveViewController::didRotate() {
    if (!inTwlive_) return;
    platform::setStatusBarOrientation(currentOrientation_, false);
    const int32_t device = platform::deviceOrientation();
    if (device < platform::INTERFACE_PORTRAIT || device > platform::INTERFACE_LANDSCAPE_LEFT ||
        device == currentOrientation_)
        return;
    if (webView_) hideKeyboardForSubViewsOfView(*webView_);
    if (isLandscape(device) && !allowsLandscape_) return;
    // A forbidden landscape has already returned. A forbidden portrait keeps the current
    // orientation, which the next call simply applies again.
    if (allowsPortrait_ || isLandscape(device)) currentOrientation_ = device;
    rotateToCurrentOrientation();
    // Sets the status bar a second time half a second later, reading currentOrientation_ then, so
    // a further turn in between is respected.
    platform::RunLoop::main().addTimer(kStatusBarDelaySeconds, false, [this] {
        platform::setStatusBarOrientation(currentOrientation_, false);
    });
}

// Walks the whole view tree, since the text field that holds the keyboard may lie at any depth
// inside the web view.
void TWLiveViewController::hideKeyboardForSubViewsOfView(platform::View& view) {
    view.resignFirstResponder();
    for (platform::View* subview : view.subviews()) {
        if (subview->isTextInput()) subview->resignFirstResponder();
        hideKeyboardForSubViewsOfView(*subview);
    }
}

platform::View* TWLiveViewController::bannerView() const {
    return bannerImageView_.get();
}

void TWLiveViewController::showPopupWithString(const std::string& text, bool) {
    logLine("str = %s\n", text.c_str());
    // The banner exists only if the settings had a "Header" line, so without one popups are
    // dropped. The icon is optional.
    if (!bannerImageView_ || !bannerLabel_ || !rootView_) return;
    if (iconImageView_) bannerImageView_->addSubview(iconImageView_.get());
    bannerLabel_->setText(text);
    bannerLabel_->setNumberOfLines(twlive::bannerLines(text, lastStart_.languageIndex));
    bannerImageView_->addSubview(bannerLabel_.get());
    rootView_->addSubview(bannerImageView_.get());
    const bool pad = isDeviceIPad();
    const platform::Rect shown = pad ? platform::Rect{284, 5, 456, 76} : platform::Rect{80, 5, 320, 50};
    const platform::Rect hidden = pad ? platform::Rect{284, -76, 456, 76} : platform::Rect{80, -50, 320, 50};
    // Turns a frame into a centre and size: the phone's shown frame {80, 5, 320, 50} has its
    // centre at (240, 30).
    auto geometryOf = [](const platform::Rect& frame) {
        return platform::ViewGeometry{
            {frame.x + frame.width / 2, frame.y + frame.height / 2}, frame.width, frame.height, 0};
    };
    platform::ImageView* banner = bannerImageView_.get();
    // Half a second down, three seconds' hold as the second animation's delay, half a second up:
    // about four seconds in all. The views are then taken off the screen but kept for the next
    // popup.
    banner->animate(geometryOf(shown), kSlideSeconds, 0, [this, banner, hidden, geometryOf] {
        banner->animate(geometryOf(hidden), kSlideSeconds, kHoldSeconds, [this, banner] {
            if (iconImageView_) iconImageView_->removeFromSuperview();
            if (bannerLabel_) bannerLabel_->removeFromSuperview();
            banner->removeFromSuperview();
        });
    });
}

// Closes the web portal but keeps the notification handlers, the last start and the settings. It
// may be called when already closed.
void TWLiveViewController::quitTwlive() {
    inTwlive_ = false;
    // The image loads go first, because they were given a bare pointer to the banner view that is
    // destroyed below.
    images_.reset();
    iconImageView_.reset();
    bannerLabel_.reset();
    bannerImageView_.reset();
    webView_.reset();
    stopWatchdog();
    rootView_.reset();
}

// Goes further than quitTwlive: it also closes a native portal of either kind and forgets the last
// start. The notification handlers are removed too, so setupAfterLaunching must run again before
// rotation is followed.
void TWLiveViewController::reset() {
    quitTwlive();
    if (twliveViewController::sharedSingleton()->isInTWLive())
        twliveViewController::sharedSingleton()->screen().quitTWLIVE();
    if (twliveViewControllerIPad::sharedSingleton()->isInTWLive())
        twliveViewControllerIPad::sharedSingleton()->screen().quitTWLIVE();
    stopIndicator();
    indicator_.reset();
    settingsRequest_.reset();
    if (refreshTimer_) platform::RunLoop::main().removeTimer(refreshTimer_);
    refreshTimer_ = 0;
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kDeviceOrientationDidChange,
                                                                 nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kKeyboardWillChangeFrame,
                                                                 nullptr);
    setUp_ = false;
    allowsPortrait_ = allowsLandscape_ = connectionWasOk_ = false;
    starts_ = 0;
    currentOrientation_ = originalOrientation_ = platform::INTERFACE_PORTRAIT;
    lastStart_ = StartRequest();
    lastGameIDVisited_.clear();
    iconURL_.clear();
    headerURL_.clear();
}
