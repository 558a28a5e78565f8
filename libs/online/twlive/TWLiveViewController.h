#pragma once

#include "online/twlive/PortalGame.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/PortalSettings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ActivityIndicatorView;
class ImageView;
class Label;
} // namespace platform

// The community portal's HTML5 web application in a full-screen web view over the game, one per
// process. It asks the portal's settings script for the orientations and banner pictures, loads the
// portal page (posting the stored log-in), watches every load with a 25-second watchdog and answers
// the page's commands ("exit:", "play:", "ifunc:showPopupMessage:"). Main thread only.
class TWLiveViewController : private platform::WebViewDelegate, private platform::AlertViewDelegate {
public:
    // What the game opens the portal with.
    struct StartRequest : PortalGame {
        std::string trophiesList; // the online numbers of the completed achievements, each with ","
        std::string deviceToken;  // empty when none was received
        bool isCreateAccount = false;
    };

    static constexpr double kWatchdogSeconds = 25;

    static TWLiveViewController* sharedSingleton();

    void setupAfterLaunching();
    // Opens the portal; nothing while it is open.
    void startTwlive(const StartRequest& request);
    void reloadTwlive();
    void stopRefresh();
    void quitTwlive();
    // On older systems the native portal's answer.
    bool isInTWLive() const;

    static bool isDynamicServerRedirectionSupported() { return true; }
    static bool isOldInterfaceRequiredOnCurrentDevice();
    static bool isNewInterfaceSupportedOnCurrentDevice() { return !isOldInterfaceRequiredOnCurrentDevice(); }
    // The device answers the pad idiom: the native portal is the pad's.
    static bool isDeviceIPad();

    // The portal's popup banner: slides in, holds 3 s, slides out.
    void showPopupWithString(const std::string& text, bool icon);

    bool isSetUp() const { return setUp_; }
    bool isRefreshing() const { return refreshTimer_ != 0; }
    int32_t startCount() const { return starts_; }
    const StartRequest& lastStart() const { return lastStart_; }
    int32_t currentOrientation() const { return currentOrientation_; }
    const std::string& lastGameIDVisited() const { return lastGameIDVisited_; }
    platform::View* rootView() const { return rootView_.get(); }
    platform::WebView* webView() const { return webView_.get(); }
    platform::View* bannerView() const;
    platform::Label* bannerLabel() const { return bannerLabel_.get(); }

    // The view and every text field or text view below it give up the keyboard.
    static void hideKeyboardForSubViewsOfView(platform::View& view);

    // Closed and never set up, as in a new process (for tests).
    void reset();

private:
    TWLiveViewController();
    ~TWLiveViewController() override;

    std::string link(const std::string& linkTemplate) const;
    // Each non-empty element of the list, as a number, to the native portal of the device kind.
    void notifyNativeTrophies(const std::string& trophiesList) const;
    // Below system 5 the native portal of the device kind opens in place of the web application.
    void startNativePortal(const StartRequest& request) const;
    void startWatchdog();
    void stopWatchdog();
    void showHTTPErrorConnection();
    void showAlert(std::shared_ptr<platform::AlertView> alert);
    platform::AlertViewDelegate* alertDelegate();
    std::shared_ptr<platform::AlertView> noConnectionAlert();
    void stopIndicator();
    void rotateToCurrentOrientation();
    void didRotate();
    bool orientationAllowed(int32_t orientation) const;
    void readSettings(const std::string& text);
    void loadPortalPage();
    void giveUpStart();
    bool isPortalPage(const std::string& address) const;

    void settingsDidFinish(const std::string& text);
    void settingsDidFail();
    bool webViewShouldStartLoad(platform::WebView& view, const platform::UrlRequest& request,
                                platform::NavigationType type) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoad(platform::WebView& view, const std::string& error) override;
    void alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) override;

    twlive::PortalSettings settings_;
    bool setUp_ = false;
    bool inTwlive_ = false;
    bool allowsPortrait_ = false;
    bool allowsLandscape_ = false;
    bool connectionWasOk_ = false;
    int32_t starts_ = 0;
    int32_t currentOrientation_ = 1;
    int32_t originalOrientation_ = 1;
    StartRequest lastStart_;
    std::string lastGameIDVisited_;
    std::string iconURL_, headerURL_;
    std::unique_ptr<platform::View> rootView_;
    std::unique_ptr<platform::WebView> webView_;
    std::unique_ptr<platform::ActivityIndicatorView> indicator_;
    std::unique_ptr<platform::ImageView> iconImageView_;
    std::unique_ptr<platform::ImageView> bannerImageView_;
    std::unique_ptr<platform::Label> bannerLabel_;
    std::unique_ptr<twlive::ImageLoads> images_;
    std::unique_ptr<twlive::PortalRequest> settingsRequest_;
    int watchdog_ = 0;
    int refreshTimer_ = 0;
};
