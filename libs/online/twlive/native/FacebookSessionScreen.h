#pragma once

#include "online/twlive/native/FacebookFriend.h"
#include "platform/facebook/FacebookSession.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace twlive {

class PortalScreen;
class PortalSocialScreens;

// The portal's Facebook exchanges: log-in, log-out, a status text and the friend search, one request
// after another in the mode the portal set, with the results handed back to its social screens. Its
// view is empty; what the player sees are the Facebook dialogs and the portal's activity indicator.
class FacebookSessionScreen : private platform::FacebookSessionDelegate {
public:
    // The application's key and secret on Facebook; empty unless set.
    static constexpr char kKeySetting[] = "FABLEMOOR_FACEBOOK_APP_KEY";
    static constexpr char kSecretSetting[] = "FABLEMOOR_FACEBOOK_APP_SECRET";
    static constexpr int kPermissionMissing = 250;

    struct Mode {
        bool login = false, logout = false, setStatus = false, searchFriends = false;
    };

    FacebookSessionScreen(PortalScreen& portal, PortalSocialScreens& social);
    ~FacebookSessionScreen() override;

    // Built the first time the portal shows the screen; the session comes with it and takes up a
    // saved log-in.
    platform::View& view();
    // Takes up a saved log-in; false without a session or a saved log-in.
    bool resumeSession();
    void initView();

    Mode& mode() { return mode_; }
    void setStatusString(const std::string& text) { statusString_ = text; }
    const std::vector<FacebookFriend>& facebookFriends() const { return facebookFriends_; }
    bool isLoggedIn() const { return loggedIn_; }
    platform::FacebookSession* session() { return session_.get(); }

private:
    void getFriendsIds();
    void getFriendsInfo();
    void askForStatusPermission();
    void askPermission();
    void setStatus();
    void startActivityIndicator();
    void stopActivityIndicator();
    void userQueryLoaded(const platform::FacebookValue& result);
    void friendsLoaded(const platform::FacebookValue& result);
    void friendsInfoLoaded(const platform::FacebookValue& result);
    void goToLoggedOutPage();

    void sessionDidLogin(uint64_t userId) override;
    void sessionDidNotLogin() override;
    void sessionDidLogout() override;
    void methodDidLoad(const std::string& method, const platform::FacebookValue& result) override;
    void methodDidFail(const std::string& method, int code, const std::string& description) override;
    void permissionDialogDidEnd() override;
    void permissionDialogDidFail(const platform::FacebookError& error) override;

    PortalScreen& portal_;
    PortalSocialScreens& social_;
    Mode mode_;
    std::string statusString_;
    std::vector<FacebookFriend> facebookFriends_;
    bool loggedIn_ = false;
    // A status refused for want of the permission goes again once, after the permission dialog.
    bool statusResent_ = false, permissionDialogOpen_ = false, resendAfterDialog_ = false;
    std::unique_ptr<platform::View> view_;
    std::unique_ptr<platform::FacebookSession> session_;
};

} // namespace twlive
