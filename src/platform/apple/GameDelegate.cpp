/*
 * Connects the platform's callbacks to the game's services. Launching publishes the shared
 * instance, hands over the notifications that started the process and creates the root view
 * controller; later callbacks pass tokens, notifications, URLs and alert dismissals on to the
 * managers. The ad, splash and portal methods drive view controllers, of which the ad and splash
 * ones are owned here and exist only between certain calls, so their users test for null. The
 * shared instance, the first-activation flag and the ad stage are file-wide and are set anew at
 * launch.
 */
#include "platform/apple/GameDelegate.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/CurrentLanguage.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "core/version/VersionStrings.h"
#include "game/goals/AchievementAccess.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/PushNotificationManager.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/twlive/TWLiveViewController.h"
#include "online/twlive/WelcomeBackView.h"
#include "platform/ads/AdClients.h"
#include "platform/app/RunLoop.h"
#include "platform/apple/AdServiceKeys.h"
#include "platform/apple/AdViewController.h"
#include "platform/apple/FablemoorVC.h"
#include "platform/apple/IOSApplication.h"
#include "platform/apple/MessageBoxEvent.h"
#include "platform/apple/NativeBridges.h"
#include "platform/apple/SplashScreenViewController.h"
#include "platform/device/Device.h"
#include "platform/motion/Motion.h"
#include "platform/ui/StatusBar.h"

#include <cstdlib>

namespace {

// Marks the promotion alert, so that alertViewDidDismiss can tell it from the other alerts.
constexpr int32_t kPromotionAlertTag = 0xffff;
constexpr double kFirstPadFoundationVersion = 478.61;
constexpr int kPadIdiom = 1;

GameDelegate* sharedInstanceValue = nullptr;
// Tells the activation that belongs to the launch from later returns to the game; see
// didBecomeActive.
bool becameActiveBefore = false;
// The stage that the next call of initAdControllerStep will run.
int32_t adStartupStage = 0;

// The language number that the maker's services use.
int32_t servicesLanguageIndex() {
    return LocalizationService::GetPortalLanguageIndex(GetCurrentLanguage());
}

int32_t applicationOrientation() {
    twf::App* app = twf::App::getInstance();
    return app ? app->getOrientation() : 0;
}

// The platform's interface orientation of the application's orientation.
int32_t interfaceOrientation(bool iPad) {
    switch (applicationOrientation()) {
    case twf::ORIENTATION_PORTRAIT:
        return platform::INTERFACE_PORTRAIT;
    case twf::ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return platform::INTERFACE_PORTRAIT_UPSIDE_DOWN;
    case twf::ORIENTATION_LANDSCAPE_RIGHT:
        return platform::INTERFACE_LANDSCAPE_RIGHT;
    case twf::ORIENTATION_LANDSCAPE_LEFT:
        return platform::INTERFACE_LANDSCAPE_LEFT;
    // Any other orientation becomes a landscape one, whose side depends on the device: left on an
    // iPad, right on a phone.
    default:
        return iPad ? platform::INTERFACE_LANDSCAPE_LEFT : platform::INTERFACE_LANDSCAPE_RIGHT;
    }
}

std::string gameCode(bool iPad) {
    return iPad ? GetGameCodeIPad() : GetGameCodeIPhone();
}

// A payload entry as a text: absent entries (and dictionaries, arrays, nulls) read as empty.
std::string entryText(const platform::Value* value) {
    return value ? value->displayText() : std::string();
}

int32_t entryInteger(const platform::Value* value) {
    if (!value) return 0;
    if (value->kind() == platform::Value::Kind::Number) return static_cast<int32_t>(value->asNumber());
    return std::atoi(value->asText().c_str());
}

bool wasInactive() {
    return platform::applicationState() == platform::ApplicationState::Inactive;
}

// Empty while the application or its localization service does not exist, so callers need no check
// of their own.
std::string localized(uint32_t id) {
    Application* app = Application::GetInstance();
    const LocalizationService* localization = app ? app->GetLocalizationService() : nullptr;
    return localization ? localization->GetString(id) : std::string();
}

// The token's bytes as lower-case hexadecimal digits, as its description reads without "<", ">"
// and blanks.
std::string tokenText(const std::vector<uint8_t>& token) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : token) {
        // The high half of the byte comes first and leading zeros are kept: 0x0a becomes "0a", so
        // each byte takes exactly two digits.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

TWLiveViewController* portal() {
    return TWLiveViewController::sharedSingleton();
}

ClientSNSInterface* socialNetworks() {
    return socialLib::CSingleton<ClientSNSInterface>::getInstance();
}

} // namespace

GameDelegate::GameDelegate(AppFactory factory, std::vector<std::string> arguments,
                           platform::LaunchNotifications launchNotifications)
    : twf::AppDelegate(factory, std::move(arguments)), launchNotifications_(std::move(launchNotifications)) {}

GameDelegate::~GameDelegate() {
    // The controllers are destroyed while the shared instance can still be reached, in case their
    // teardown asks for it.
    m_adVC.reset();
    m_vc.reset();
    // Another delegate may have taken over as the shared instance; its registration and token
    // handler must then stay. The handler captures this object, so it is dropped together with the
    // registration.
    if (sharedInstanceValue == this) {
        sharedInstanceValue = nullptr;
        platform::setRemoteTokenHandler(nullptr);
    }
}

void GameDelegate::willTerminate() {
    stopAnimation(); // no frame runs after this, on any thread
    if (IOSApplication* app = IOSApplication::GetInstance()) app->OnProcessEnd();
}

GameDelegate* GameDelegate::sharedInstance() {
    return sharedInstanceValue;
}

bool GameDelegate::didFinishLaunching() {
    m_SplashScreenVC.reset();
    m_adVC.reset();
    twf::AppDelegate::didFinishLaunching();
    // Published only after the base class has launched: code that runs inside the base call still
    // gets null from sharedInstance. The launch notifications below are handled with the instance
    // in place.
    sharedInstanceValue = this;
    becameActiveBefore = false;
    // A process launches once; each launch runs the ad stages from the first.
    adStartupStage = 0;
    platform::setStatusBarHidden(true, false);
    handleLaunchNotifications();
    // The handler holds a bare pointer to this delegate; the destructor clears it.
    platform::setRemoteTokenHandler(
        [this](const std::vector<uint8_t>& token) { didRegisterForRemoteNotifications(token); });
    m_isTWLiveWebViewInitialized = false;
    m_vc.reset(GAME_NEW FablemoorVC());
    return true;
}

void GameDelegate::handleLaunchNotifications() {
    if (launchNotifications_.local) {
        const platform::Value userInfo = platform::userInfoDictionary(*launchNotifications_.local);
        // The map is allocated for the manager and passed as a raw pointer; this method does not
        // use it afterwards.
        StringMap* map = dictionaryToStringMap(&userInfo);
        const int32_t type = entryInteger(userInfo.find("LN_Type"));
        LocalNotificationManager::GetInstance()->OnLaunchLocalNotification(type, map);
        platform::log("Launched from LN * - * - * -\n");
    }
    if (launchNotifications_.remote) {
        // The push manager takes the map over. When there is no manager, nobody else would free
        // it, hence the delete below.
        StringMap* map = dictionaryToStringMap(&*launchNotifications_.remote);
        if (PushNotificationManager* push = PushNotificationManager::GetInstance())
            push->OnLaunchRemoteNotification(map);
        else
            delete map;
        platform::log("Launched from RN * + * + * +\n");
    }
}

void GameDelegate::createMainWindow() {
    // The base call comes first because loadView fetches the main view. It does so through
    // sharedInstance, so the controller's view is null if this runs before the delegate is
    // published.
    twf::AppDelegate::createMainWindow();
    // A plain pointer to the object that m_vc owns; it must not be deleted or outlive m_vc.
    windowRootViewController_ = m_vc.get();
    if (m_vc) m_vc->loadView();
}

void GameDelegate::didBecomeActive() {
    platform::log("[GameDelegate applicationDidBecomeActive]\n");
    // The launch's own activation is not news to the social networks.
    if (becameActiveBefore)
        socialNetworks()->onResume();
    else
        becameActiveBefore = true;
    twf::AppDelegate::didBecomeActive();
}

bool GameDelegate::handleOpenURL(const std::string& url) {
    // Opening a URL counts as an activation. On any but the first activation the social networks
    // therefore get onResume before they see the URL.
    didBecomeActive();
    return socialNetworks()->handleOpenUrl(CLIENT_SNS_FACEBOOK, url);
}

void GameDelegate::didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {
    const std::string text = tokenText(deviceToken);
    platform::log("=========================\n");
    // The token addresses pushes to this device: the log shows only enough of it to tell tokens apart.
    platform::log("Device Token: %.8s...\n", text.c_str());
    platform::log("=========================\n");
    // The manager gets the whole token, not the shortened one of the log. createTWLiveWebView
    // later asks the manager for the token when it fills the portal's request.
    if (PushNotificationManager* push = PushNotificationManager::GetInstance()) push->SetDeviceToken(text);
}

void GameDelegate::didFailToRegisterForRemoteNotifications(const std::string& error) {
    platform::log("Error: %s\n", error.c_str());
    if (PushNotificationManager* push = PushNotificationManager::GetInstance()) push->OnRegistrationFailed();
}

void GameDelegate::didReceiveRemoteNotification(const platform::Value& payload) {
    platform::log("Remote notification received! Dict: %s\n", payload.description().c_str());
    // Read before an alert is put up, so that the manager learns the state in which the
    // notification arrived.
    const bool inactive = wasInactive();
    const std::string type = entryText(payload.find("type"));
    const std::string title = localized(kAlertTitleText);
    const platform::Value* aps = payload.find("aps");
    // Each lookup tolerates a missing parent: without "aps", "alert" or "body" the text ends up
    // empty and the notification is still processed.
    const platform::Value* alert = aps ? aps->find("alert") : nullptr;
    // An alert given as a plain text is its own body.
    const std::string body = alert && alert->kind() == platform::Value::Kind::Text
                                 ? alert->asText()
                                 : entryText(alert ? alert->find("body") : nullptr);
    // Only this type gets the two-button promotion alert with the localized title. Any other type
    // shows the body through the application, or shows nothing if there is none.
    if (type == "igpcode") {
        showPromotionAlert(payload, title, body);
    } else if (IOSApplication* app = IOSApplication::GetInstance()) {
        app->ShowAlert(body, std::string());
    }
    // Ownership works as with the launch map: the manager takes the maps, and they are deleted
    // here only when there is no manager.
    RemoteNotificationMaps* maps = remoteNotificationToMaps(&payload);
    if (PushNotificationManager* push = PushNotificationManager::GetInstance())
        push->OnRemoteNotification(inactive, maps);
    else
        delete maps;
}

void GameDelegate::showPromotionAlert(const platform::Value& payload, const std::string& title,
                                      const std::string& body) {
    const platform::Value* ignore = payload.find("button_ignore");
    const platform::Value* aps = payload.find("aps");
    const platform::Value* alert = aps ? aps->find("alert") : nullptr;
    const platform::Value* action = alert ? alert->find("action-loc-key") : nullptr;
    // Left unset, rather than empty, when the payload names no ignore button, so the alert can
    // tell "no cancel button" from one with an empty label.
    std::optional<std::string> cancelButton;
    if (ignore) cancelButton = ignore->displayText();
    std::vector<std::string> otherButtons;
    if (action) otherButtons.push_back(action->displayText());
    auto promotion = std::make_shared<platform::AlertView>(title, body, this, cancelButton, otherButtons);
    // The tag has to be set before the alert is shown, because the dismissal is recognised by it.
    promotion->setTag(kPromotionAlertTag);
    // The application keeps a shared reference until alertViewDidDismiss has it removed. Without
    // an application the alert is shown all the same.
    addAlert(promotion);
    platform::AlertView::show(promotion);
}

void GameDelegate::didReceiveLocalNotification(const platform::LocalNotification& notification) {
    const platform::Value userInfo = platform::userInfoDictionary(notification);
    platform::log("Local Notification Received! Dict: %s\n", userInfo.description().c_str());
    StringMap* map = dictionaryToStringMap(&userInfo);
    // The type is read from the dictionary itself, not from the map, and travels beside it. A
    // notification without "LN_Type" is passed on as type 0.
    const int32_t type = entryInteger(userInfo.find("LN_Type"));
    LocalNotificationManager::GetInstance()->OnLocalNotification(wasInactive(), type, map);
}

void GameDelegate::alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) {
    // Copied now because RemoveAlert may release the last reference to the alert, after which it
    // must not be touched.
    const int32_t tag = alert.tag();
    if (twf::App* app = twf::App::getInstance()) {
        twf::EventManager& events = app->getEventManager();
        MessageBoxEvent dismissed{};
        // The event's type number is obtained from this event manager at run time and narrowed to
        // the 16 bits that the event holds.
        dismissed.type = static_cast<uint16_t>(MessageBoxEvent::GetType(events));
        dismissed.flags = 0;
        dismissed.tag = tag;
        dismissed.button = buttonIndex;
        // Posted for the promotion alert too, so listeners must look at the tag to know which
        // alert was closed.
        events.postEvent(dismissed);
    }
    if (IOSApplication* app = IOSApplication::GetInstance()) app->RemoveAlert(&alert);
    // Only button 1 of the promotion alert opens the link; any other button just closes it.
    if (tag == kPromotionAlertTag && buttonIndex == 1) {
        if (PushNotificationManager* push = PushNotificationManager::GetInstance()) push->OpenPromotionLink();
    }
}

bool GameDelegate::runningOniPad() const {
    // All three facts must hold. The idiom counts only when the device can answer for it, and an
    // older Foundation version rules an iPad out whatever the idiom says.
    const platform::DeviceFacts& facts = platform::deviceFacts();
    return facts.coreFoundationVersion >= kFirstPadFoundationVersion && facts.answersInterfaceIdiom &&
           facts.interfaceIdiom == kPadIdiom;
}

void GameDelegate::addAlert(std::shared_ptr<platform::AlertView> alert) {
    if (IOSApplication* app = IOSApplication::GetInstance()) app->AddAlert(std::move(alert));
}

bool GameDelegate::initAdControllerStep() {
    // One stage runs per call, and the result says whether to call again: the first four calls
    // return true, the fifth runs the last stage and returns false, and further calls do nothing
    // but return false. The counter moves on before the stage runs, so no stage is repeated within
    // a launch.
    const int32_t stage = adStartupStage++;
    switch (stage) {
    case 0:
        // Has to be the first stage, because stages 1, 2 and 4 hand this controller to the ad
        // services as a raw pointer. It must stay alive while they use it.
        m_adVC.reset(GAME_NEW AdViewController());
        return true;
    case 1: {
        const AdServiceKeys keys = GetAdServiceKeys();
        platform::offerWallConnect(keys.offerWallAppId, keys.offerWallSecretKey);
        platform::offerWallStartVideoAds(m_adVC.get());
        platform::offerWallSetVideoCacheCount(2);
        return true;
    }
    case 2:
        platform::analyticsEnableVideoAds(m_adVC.get());
        return true;
    case 3:
        platform::analyticsStartSession(GetAdServiceKeys().analyticsApiKey);
        return true;
    case 4:
        platform::rewardedVideoInit(m_adVC.get());
        return false;
    default:
        return false;
    }
}

void GameDelegate::showAdBanner() {
    // Before the first ad stage has run there is no controller, and the banner calls do nothing.
    if (!m_adVC) return;
    m_adVC->addViewToMainView();
    AdViewController::BannerRequest banner;
    banner.languageIndex = servicesLanguageIndex();
    banner.productCode = runningOniPad() ? "QRTI" : "QRTS";
    banner.x = 0;
    banner.y = 0;
    banner.align = 4;
    // Only the two landscape values are passed on: a portrait status bar is reported as landscape
    // right.
    banner.orientation = platform::statusBarOrientation() == platform::INTERFACE_LANDSCAPE_LEFT
                             ? platform::INTERFACE_LANDSCAPE_LEFT
                             : platform::INTERFACE_LANDSCAPE_RIGHT;
    m_adVC->showBanner(banner);
}

void GameDelegate::hideAdBanner() {
    if (!m_adVC) return;
    m_adVC->hideBanner();
    m_adVC->removeViewFromSuperview();
}

void GameDelegate::updateAdBannerOrientation() {
    // Follows the device's own orientation, unlike showAdBanner, which starts from the status
    // bar's.
    if (m_adVC) m_adVC->setBannerOrientation(platform::deviceOrientation());
}

void GameDelegate::showFreeCash() {
    if (m_adVC)
        m_adVC->showFreeCash(servicesLanguageIndex(),
                             runningOniPad() ? GetGameCodeIPad() : GetGameCodeIPhone());
}

void GameDelegate::launchSplashScreen() {
    // A splash that is already open is kept, so repeated calls neither restart it nor stack a
    // second view.
    if (m_SplashScreenVC) return;
    m_SplashScreenVC.reset(GAME_NEW SplashScreenViewController());
    m_SplashScreenVC->addViewToMainView();
    // The language is set before the press that starts the splash, so that it is known by then.
    m_SplashScreenVC->setLanguage(servicesLanguageIndex());
    m_SplashScreenVC->buttonPressedSplash();
}

bool GameDelegate::isSplashScreenDone() const {
    // False both while the splash is still running and when there is none. Once
    // splashScreenDidFinish has destroyed the controller this no longer reports true, so it has to
    // be asked before that call.
    return m_SplashScreenVC && m_SplashScreenVC->done();
}

void GameDelegate::splashScreenDidFinish() {
    // The view leaves its parent before the controller is destroyed. Calling this without a splash
    // is harmless.
    if (m_SplashScreenVC) m_SplashScreenVC->removeViewFromSuperview();
    m_SplashScreenVC.reset();
}

void GameDelegate::UpdateSplashScreenRotation() {
    if (m_SplashScreenVC) m_SplashScreenVC->UpdateRotation();
}

void GameDelegate::createTWLiveWebViewOnMainThread() {
    // The caller waits until the work is done, so capturing this object is enough here; compare
    // welcomeBackIfConnectedToTWLive, which does not wait.
    platform::RunLoop::main().performOnMainThreadAndWait([this] { createTWLiveWebView(); });
}

void GameDelegate::createTWLiveWebView() {
    PushNotificationManager* push = PushNotificationManager::GetInstance();
    TWLiveViewController::StartRequest request;
    // Fills only the part of the request that it shares with PortalGame; the trophies and the
    // token are added below, and each is empty when its service does not exist.
    static_cast<PortalGame&>(request) = portalGame();
    GameServices* game = GameServices::Get();
    request.trophiesList = game ? game->GetAchievements().GetCompletedNumbers() : std::string();
    request.deviceToken = push ? push->GetDeviceToken() : std::string();
    // The portal's setup runs once per launch, before its first start; didFinishLaunching clears
    // the flag. Later calls go straight to startTwlive with fresh data.
    if (!m_isTWLiveWebViewInitialized) {
        portal()->setupAfterLaunching();
        m_isTWLiveWebViewInitialized = true;
    }
    portal()->startTwlive(request);
}

void GameDelegate::activateTWLiveWebView(bool active) {
    // Switches the portal between reloading and not refreshing; it neither starts nor quits it.
    if (active)
        portal()->reloadTwlive();
    else
        portal()->stopRefresh();
}

bool GameDelegate::isInTWLiveWebView() const {
    return portal()->isInTWLive();
}

void GameDelegate::releaseTWLiveWebView() {
    portal()->quitTwlive();
    // After the portal has quit, the status bar is turned back to the application's own landscape
    // side. For any other orientation it is left as it is.
    const int32_t orientation = applicationOrientation();
    if (orientation == twf::ORIENTATION_LANDSCAPE_RIGHT)
        platform::setStatusBarOrientation(platform::INTERFACE_LANDSCAPE_RIGHT, false);
    else if (orientation == twf::ORIENTATION_LANDSCAPE_LEFT)
        platform::setStatusBarOrientation(platform::INTERFACE_LANDSCAPE_LEFT, false);
}

// The banner's request and its answer belong to the main thread's loop, whichever thread runs the
// loading step that asks for it (the update thread in frame mode 3).
void GameDelegate::welcomeBackIfConnectedToTWLive() {
    // The facts are collected now, on the calling thread, and moved into the task by value. The
    // task runs later and does not refer to this delegate.
    platform::RunLoop::main().performOnMainThread(
        [game = portalGame()] { WelcomeBackView::sharedSingleton()->showWelcomeBack(game); });
}

PortalGame GameDelegate::portalGame() const {
    // Asked once and used for both the game code and the fallback orientation, so the two agree on
    // the device kind.
    const bool iPad = runningOniPad();
    PortalGame game;
    game.languageIndex = servicesLanguageIndex();
    game.view = mainView();
    game.overlay = overlay();
    game.gameCode = gameCode(iPad);
    game.gameVersion = GetGameVersionString();
    game.gameTGI = ConstantsTable::GetInstance().Get(ConstantId::GameIdentifier).GetString();
    game.orientation = interfaceOrientation(iPad);
    return game;
}
