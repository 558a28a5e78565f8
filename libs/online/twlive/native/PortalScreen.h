#pragma once

#include "online/twlive/PortalSettings.h"
#include "online/twlive/native/BadgeNumber.h"
#include "online/twlive/native/PortalLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twlive {

class PortalScreenHost;
class PortalSocialActions;

// What a start of the native portal is given.
struct PortalStart {
    int32_t languageIndex = 0;
    platform::View* gameView = nullptr;
    std::optional<std::string> deviceToken; // none: "(null)" in the log-in record
    int32_t orientation = 1;                // the pad's; the phone is portrait only
    bool createAccount = false;
    bool goToAddFriends = false;
};

// The views of an open portal screen; a tear-down drops them all.
struct PortalViews {
    explicit PortalViews(const char* resourceFolder);

    platform::View screen;  // the child controller's view: the whole portal screen
    platform::View content; // header, its buttons and the top page
    platform::ImageView headerBar, header, footer;
    platform::Label title;
    platform::Button recommend, facebookFriends, interact, back, close, edit, addFriends, newMessage, info;
    platform::Label facebookFriendsLabel, backLabel, editLabel;
    platform::ImageView selected;
    std::array<platform::ImageView, kPortalTabs> unselected, icons;
    std::array<platform::Button, kPortalTabs> tabs;
    std::array<platform::Label, kPortalTabs> captions;
    BadgeNumber inboxBadge, friendsBadge, gamesBadge;
    platform::ImageView blank;
    platform::ActivityIndicatorView indicator;
};

// The popup message window, its text and its icon.
struct PortalPopupViews {
    platform::ImageView window;
    platform::Label label;
    platform::ImageView icon;
};

// A push transition laid on a view: its direction (1 from the right, 2 from the left, 3 from the top,
// 4 from the bottom) and timing.
struct PortalTransition {
    const platform::View* on = nullptr;
    int32_t subtype = 0;
    bool easeInOut = false;
};

// The native portal screen of one device kind: a header, a stack of the portal's pages and four tabs,
// over the game's view, with the page signals that talk to the native side. Main thread only.
class PortalScreen : private platform::WebViewDelegate, private platform::AlertViewDelegate {
public:
    static constexpr double kWatchdogSeconds = 25;
    static constexpr double kTransitionSeconds = 0.3;
    static constexpr int32_t kPopupFastFadeOut = 7;

    PortalScreen(const PortalLayout& layout, PortalScreenHost& host);
    ~PortalScreen() override;

    void start(const PortalStart& start);
    bool isInTWLive() const { return inTwlive_; }
    void quitTWLIVE() { releaseAllObjectsFromSuperview(); }
    void releaseAllObjectsFromSuperview();
    // The first page's "data" value: the enciphered log-in record in Base64.
    std::string fillPortalLinkData() const;

    // The pad's layouts.
    void updateOrientation(bool portrait);
    bool shouldAutorotateToInterfaceOrientation(int32_t orientation);
    static bool isFW3();
    void touchesBegan();

    // Pages.
    void gotoUrlAddress(bool clearStack);
    void goBack();
    void reloadCurrentWebView();
    void showHTTPErrorConnection();
    void showHTTPNotConnected();
    void showNoConnectionAlert();
    // The portal base address followed by the path.
    std::string portalAddress(const char* path) const;
    // An https page of the portal's own host.
    bool isPortalPage(const std::string& address) const;
    // The view the social screens are shown in, null while the portal is closed.
    platform::View* subScreenContainer() { return views_ ? &views_->screen : nullptr; }
    void setBrowserHaveActivity(bool activity) { browserHaveActivity_ = activity; }
    void setNTransition(int32_t transition) { nTransition_ = transition; }
    void setNPagesToRemove(int32_t pages) { nPagesToRemove_ = pages; }
    bool isIPad() const { return layout_.iPad; }

    // Tabs and page links.
    void footerActionMethod(const platform::Button* sender);
    void reloadHomePage();
    void resetButtonsImage(int32_t tab);
    void openLink(const platform::Button* sender);
    std::optional<platform::Image> loadImageFromRes(const std::string& name) const;

    const std::string& currentAddress() const { return currentAddress_; }
    void setCurrentAddress(const std::string& address) { currentAddress_ = address; }
    int32_t languageIndex() const { return languageIndex_; }
    void setSocialActions(PortalSocialActions* actions) { social_ = actions; }
    void setInvitationSentHook(std::function<void(int32_t, const char*)> hook) {
        invitationSent_ = std::move(hook);
    }
    // Popup messages: a batch every 15 s once prepared, shown a tick at a time.
    void initAndPreparePopupMessages();
    void checkForPopupNewMessagesMethod();
    void updatePopupMethod();
    void popupShowMessageTimeExpireMethod();
    void cancelPopup();
    // The polls and the animation end until the popups are prepared again.
    void stopPopupMessages();
    // The batch the next polls show in place of the sample one ("text" or "name||icon||text" records
    // joined by ';'); none: the sample one again.
    void setPopupReply(std::optional<std::string> reply) { popupReply_ = std::move(reply); }
    // The popup's animation state (0 none, 1 create, 2 slide in, 3 reading, 4 and 5 the text's fades,
    // 6 the popup's fade-out, 7 its fast fade-out).
    int32_t popupAnimState() const { return popupAnimState_; }
    void setPopupAnimState(int32_t state) { popupAnimState_ = state; }
    const PortalPopupViews* popupViews() const { return popup_.get(); }
    int32_t popupWindowY() const { return popupY_; }
    float popupWindowAlpha() const { return popupAlpha_; }
    float popupMessageLabelAlpha() const { return popupLabelAlpha_; }
    int32_t popupCurrentMessage() const { return popupCurrent_; }
    bool popupMessagesJobsDone() const { return popupJobsDone_; }

    // The activity indicator; the delayed start shows it only while a page is on its way.
    void startActivityTimer();
    void stopActivityTimer();
    void scheduleActivityNotification();
    void startActivityNotificationMethod();
    // While the avatar's photo goes up, the edit button and its label leave the header.
    void startUploadingPhoto();
    void endUploadingPhoto();

    // What the screen shows, for its owner and tests.
    platform::View* rootView() { return root_.get(); }
    PortalViews* views() { return views_.get(); }
    const PortalViews* views() const { return views_.get(); }
    const std::vector<std::unique_ptr<platform::WebView>>& webViews() const { return webViews_; }
    const std::vector<std::string>& webPagesTitles() const { return titles_; }
    const std::vector<std::string>& idsFromFacebookFriends() const { return idsFromFacebookFriends_; }
    int32_t nCurrentPage() const { return nCurrentPage_; }
    int32_t nTransition() const { return nTransition_; }
    int32_t nPagesToRemove() const { return nPagesToRemove_; }
    bool bNoBackground() const { return noBackground_; }
    bool browserHaveActivity() const { return browserHaveActivity_; }
    bool isStillConnected() const { return stillConnected_; }
    bool connectionWasOk() const { return connectionWasOk_; }
    bool isPortrait() const { return portrait_; }
    bool bAutologin() const { return autologin_; }
    const std::string& userName() const { return userName_; }
    const PortalTransition& lastTransition() const { return lastTransition_; }
    int32_t transitionCount() const { return transitions_; }
    const platform::WebView* fakeWebView() const { return fakeWebView_.get(); }
    bool hasWatchdogs() const { return startTimer_ != 0 || connectionTimer_ != 0; }

    enum class Signal;

private:
    static constexpr size_t kLogInField = 16; // bytes of the stored user name and password, with their zero

    void loadView();
    void readStoredLogIn();
    void buildElements();
    void buildTabs();
    platform::UrlRequest firstPageRequest(const PortalStart& start) const;
    void selectTab(size_t tab, const platform::Button& button);
    void placeTab(size_t tab, const PortalOrientedFrames& frames);
    const PortalOrientedFrames& frames() const;

    // Navigation.
    std::unique_ptr<platform::WebView> makePage(const platform::Rect& frame);
    void pushPage(std::unique_ptr<platform::WebView> page);
    bool pageSignal(const std::string& address, platform::NavigationType type);
    void pageSignalAction(Signal signal);
    void readPageMarkers(const std::string& address);
    void trimStack();
    void showPageButtons(const std::string& value);
    void takePageButtonsAway(bool keepClose);
    void readPageValues(platform::WebView& page);
    void addTransition(const platform::View* on, bool easeInOut);
    void restartNavigationWatchdog();
    void stopTimer(int& timer);
    void raiseIndicator();
    void takePopupMessage();
    void showPopupIcon();
    void placePopup();
    void setPopupOpacity();
    void schedulePopupPoll();
    std::string friendsSearchProbe() const;
    std::string popupSampleReply() const;

    bool webViewShouldStartLoad(platform::WebView& view, const platform::UrlRequest& request,
                                platform::NavigationType type) override;
    void webViewDidStartLoad(platform::WebView& view) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoad(platform::WebView& view, const std::string& error) override;
    void alertViewDidDismiss(platform::AlertView&, int) override {}

    const PortalLayout& layout_;
    PortalScreenHost& host_;
    PortalSocialActions* social_ = nullptr;
    std::function<void(int32_t, const char*)> invitationSent_;
    PortalSettings settings_;

    std::unique_ptr<platform::View> root_;
    std::unique_ptr<PortalViews> views_;
    std::vector<std::unique_ptr<platform::WebView>> webViews_;
    std::vector<std::string> titles_;
    std::vector<std::string> idsFromFacebookFriends_;
    std::unique_ptr<platform::WebView> fakeWebView_;
    platform::View* gameView_ = nullptr;

    std::string currentAddress_;
    std::optional<std::string> deviceToken_;
    std::string userName_, password_;
    bool autologin_ = false;
    int32_t languageIndex_ = 0;
    bool inTwlive_ = false;
    bool mustUploadTrophies_ = false;
    bool connectionWasOk_ = false;
    bool stillConnected_ = true;
    bool showCloseButton_ = false;
    bool noBackground_ = false;
    bool browserHaveActivity_ = false;
    int32_t nCurrentPage_ = 0;
    int32_t nTransition_ = 1;
    int32_t nPagesToRemove_ = 0;
    int32_t orientationBefore_ = 1;
    bool portrait_ = true;
    bool firstTime_ = false;
    int32_t deviceOrientation_ = 1, menuDeviceOrientation_ = 1;
    int32_t popupAnimState_ = 0;
    bool popupJobsDone_ = false;
    std::unique_ptr<PortalPopupViews> popup_;
    std::vector<std::string> popupMessages_;
    std::optional<std::string> popupReply_;
    int32_t popupCurrent_ = 0;
    std::string popupText_, popupIconUrl_;
    bool popupFromFriend_ = false;
    platform::Image popupIcon_;
    int32_t popupX_ = 0, popupY_ = 0;
    float popupAlpha_ = 0, popupLabelAlpha_ = 0;
    int popupPollTimer_ = 0, popupAnimTimer_ = 0, popupWaitTimer_ = 0, activityTimer_ = 0;
    PortalTransition lastTransition_;
    int32_t transitions_ = 0;
    int startTimer_ = 0;
    int connectionTimer_ = 0;
};

} // namespace twlive
