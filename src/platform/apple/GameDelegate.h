#pragma once

#include "online/twlive/PortalGame.h"
#include "platform/notifications/Notifications.h"
#include "platform/ui/AlertView.h"
#include "twf/shell/AppDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AdViewController;
class FablemoorVC;
class SplashScreenViewController;

// The game's application delegate: the shell, plus what the game needs of the platform: launch from
// a notification and notifications while running, the push token, opened URLs, the root view
// controller, the ad views and their staged start-up, the splash, the community portal's web view,
// and the alerts' dismissal. Everything runs on the main thread.
class GameDelegate : public twf::AppDelegate, public platform::AlertViewDelegate {
public:
    // `launchNotifications` are the notifications the platform launched the process with.
    GameDelegate(AppFactory factory, std::vector<std::string> arguments,
                 platform::LaunchNotifications launchNotifications = {});
    ~GameDelegate() override;

    // Null until launching has finished.
    static GameDelegate* sharedInstance();

    // Life cycle and platform callbacks.
    bool didFinishLaunching() override;
    void didBecomeActive() override;
    // The window's closing already resigned and entered the background, where the game paused and
    // saved; the framework's termination handling is not run. The frames end here and the game's own
    // threads are stopped, so that a download cut by the exit removes its temporary file.
    void willTerminate() override;
    bool handleOpenURL(const std::string& url);
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
    void didFailToRegisterForRemoteNotifications(const std::string& error);
    void didReceiveRemoteNotification(const platform::Value& payload);
    void didReceiveLocalNotification(const platform::LocalNotification& notification);
    void alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) override;

    // Queries and services of the application object and the bridges.
    twf::GenericGLView* getView() const { return mainView(); }
    bool runningOniPad() const;
    void addAlert(std::shared_ptr<platform::AlertView> alert);
    void initAdController() {}
    void startAds() {}
    void endAds() {}
    bool initAdControllerStep();
    void showAdBanner();
    void hideAdBanner();
    void updateAdBannerOrientation();
    void showFreeCash();
    void launchSplashScreen();
    bool isSplashScreenOpen() const { return m_SplashScreenVC != nullptr; }
    bool isSplashScreenDone() const;
    void splashScreenDidFinish();
    void UpdateSplashScreenRotation();
    void createTWLiveWebViewOnMainThread();
    void createTWLiveWebView();
    void activateTWLiveWebView(bool active);
    bool isInTWLiveWebView() const;
    void releaseTWLiveWebView();
    void welcomeBackIfConnectedToTWLive();

    // The main window's root view controller, once the window exists.
    FablemoorVC* rootViewController() const { return windowRootViewController_; }
    AdViewController* adViewController() const { return m_adVC.get(); }
    SplashScreenViewController* splashScreenViewController() const { return m_SplashScreenVC.get(); }

protected:
    void createMainWindow() override;

private:
    void handleLaunchNotifications();
    // What the portal's screens are told about the game.
    PortalGame portalGame() const;
    void showPromotionAlert(const platform::Value& payload, const std::string& title,
                            const std::string& body);

    platform::LaunchNotifications launchNotifications_;
    std::unique_ptr<FablemoorVC> m_vc;
    std::unique_ptr<SplashScreenViewController> m_SplashScreenVC;
    std::unique_ptr<AdViewController> m_adVC;
    bool m_isTWLiveWebViewInitialized = false;
    FablemoorVC* windowRootViewController_ = nullptr;
};
