#include "online/twlive/native/FacebookSessionScreen.h"

#include "online/twlive/PortalLog.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/net/HttpsFetch.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace twlive {
namespace {

constexpr char kUserQuery[] = "facebook.fql.query";
constexpr char kFriendsGet[] = "facebook.friends.get";
constexpr char kUsersGetInfo[] = "facebook.users.getinfo";
constexpr char kHasAppPermission[] = "facebook.users.hasAppPermission";
constexpr char kSetStatus[] = "facebook.users.setStatus";
constexpr char kStatusPermission[] = "status_update";
constexpr char kUserQueryText[] = "select uid,name from user where uid == %" PRIu64;
constexpr size_t kUserQuerySize = 96;
constexpr char kGranted[] = "1";

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string textOf(const platform::FacebookValue* value) {
    return value && value->text() ? *value->text() : "";
}

// A friend's picture, fetched whole and decoded; empty when either fails.
platform::Image fetchPicture(const std::string& address) {
    const platform::HttpsAnswer answer = platform::httpsGet(address);
    if (!answer.ok) return {};
    std::string error;
    return platform::decodePng(answer.body, error);
}

} // namespace

FacebookSessionScreen::FacebookSessionScreen(PortalScreen& portal, PortalSocialScreens& social)
    : portal_(portal), social_(social) {}
FacebookSessionScreen::~FacebookSessionScreen() = default;

platform::View& FacebookSessionScreen::view() {
    if (!view_) {
        platform::FacebookSessionDelegate* delegate = this;
        session_ = std::make_unique<platform::FacebookSession>(setting(kKeySetting), setting(kSecretSetting),
                                                               delegate);
        view_ = std::make_unique<platform::View>();
        view_->setBackgroundColour({0, 0, 0, 1});
        view_->setFrame({0, 0, 0, 0});
        facebookFriends_.clear();
        session_->resume(); // a saved log-in is taken up at once
    }
    return *view_;
}

bool FacebookSessionScreen::resumeSession() {
    return session_ && session_->resume();
}

void FacebookSessionScreen::initView() {
    facebookFriends_.clear();
    if (!session_) return;
    const bool showDialog = mode_.login || (!loggedIn_ && !mode_.logout);
    if (showDialog) session_->showLoginDialog();
}

void FacebookSessionScreen::startActivityIndicator() {
    portal_.setBrowserHaveActivity(true);
    portal_.startActivityTimer();
}

void FacebookSessionScreen::stopActivityIndicator() {
    portal_.setBrowserHaveActivity(false);
    portal_.stopActivityTimer();
}

void FacebookSessionScreen::sessionDidLogin(uint64_t userId) {
    loggedIn_ = true;
    char query[kUserQuerySize];
    std::snprintf(query, sizeof query, kUserQueryText, userId);
    session_->callMethod(kUserQuery, {{"query", query}});
    stopActivityIndicator();
}

void FacebookSessionScreen::sessionDidNotLogin() {
    loggedIn_ = false;
    stopActivityIndicator();
    if (mode_.login || mode_.logout) view_->removeFromSuperview();
}

void FacebookSessionScreen::sessionDidLogout() {
    loggedIn_ = false;
    stopActivityIndicator();
    if (!mode_.logout) return;
    social_.gotoFacebookLoggedOutPage();
    view_->removeFromSuperview();
}

void FacebookSessionScreen::getFriendsIds() {
    startActivityIndicator();
    session_->callMethod(kFriendsGet, {});
}

void FacebookSessionScreen::getFriendsInfo() {
    std::string uids;
    for (const FacebookFriend& person : facebookFriends_)
        uids += person.uid + ",";
    startActivityIndicator();
    session_->callMethod(kUsersGetInfo, {{"uids", uids}, {"fields", "name,pic_square"}});
}

void FacebookSessionScreen::askForStatusPermission() {
    statusResent_ = false;
    startActivityIndicator();
    session_->callMethod(kHasAppPermission, {{"ext_perm", kStatusPermission}});
}

void FacebookSessionScreen::askPermission() {
    permissionDialogOpen_ = true;
    session_->showPermissionDialog(kStatusPermission);
    startActivityIndicator();
}

void FacebookSessionScreen::setStatus() {
    startActivityIndicator();
    session_->callMethod(kSetStatus, {{"status", statusString_}, {"status_includes_verb", "true"}});
}

void FacebookSessionScreen::methodDidLoad(const std::string& method, const platform::FacebookValue& result) {
    stopActivityIndicator();
    if (method == kUserQuery) return userQueryLoaded(result);
    if (method == kFriendsGet) return friendsLoaded(result);
    if (method == kUsersGetInfo) return friendsInfoLoaded(result);
    if (method == kHasAppPermission) {
        if (textOf(&result) != kGranted) askPermission();
        return setStatus();
    }
    // Whether the status was set is not shown.
    if (method == kSetStatus && mode_.setStatus) {
        view_->removeFromSuperview();
        stopActivityIndicator();
    }
}

void FacebookSessionScreen::userQueryLoaded(const platform::FacebookValue& result) {
    const platform::FacebookList* users = result.list();
    if (!users || users->empty()) return; // nobody to tell the portal of
    const platform::FacebookValue& user = users->front();
    const std::string uid = textOf(user.field("uid"));
    const std::string name = textOf(user.field("name"));
    if (!mode_.logout) {
        social_.sendForSaveFacebookData(uid, name);
        social_.sendForSaveFacebookDataFromAutoLogin(uid, name);
    }
    if (mode_.login) {
        social_.gotoUrlForSaveFacebookData(uid, name);
        view_->removeFromSuperview();
    } else if (mode_.logout) {
        session_->logout();
    }
    if (mode_.searchFriends) return getFriendsIds();
    if (mode_.setStatus) askForStatusPermission();
}

void FacebookSessionScreen::friendsLoaded(const platform::FacebookValue& result) {
    if (const platform::FacebookList* entries = result.list())
        for (const platform::FacebookValue& entry : *entries) {
            FacebookFriend person;
            person.uid = textOf(entry.field("uid"));
            facebookFriends_.push_back(std::move(person));
        }
    getFriendsInfo();
}

void FacebookSessionScreen::friendsInfoLoaded(const platform::FacebookValue& result) {
    const platform::FacebookList* entries = result.list();
    const size_t filled = entries ? std::min(entries->size(), facebookFriends_.size()) : 0;
    for (size_t i = 0; i < filled; ++i) {
        FacebookFriend& person = facebookFriends_[i];
        const platform::FacebookValue& entry = (*entries)[i];
        const platform::FacebookValue* picture = entry.field("pic_square");
        person.urlToPicture =
            picture && picture->text() ? std::optional<std::string>(*picture->text()) : std::nullopt;
        person.name = textOf(entry.field("name"));
        person.pictureImage = person.urlToPicture ? fetchPicture(*person.urlToPicture) : platform::Image{};
    }
    if (mode_.searchFriends) {
        view_->removeFromSuperview();
        social_.sendForSearchFacebookData(facebookFriends_);
    }
    std::stable_sort(facebookFriends_.begin(), facebookFriends_.end(),
                     [](const FacebookFriend& a, const FacebookFriend& b) {
                         return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
                     });
}

void FacebookSessionScreen::methodDidFail(const std::string& method, int code,
                                          const std::string& description) {
    logLine("Facebook %s failed (%d): %s\n", method.c_str(), code, description.c_str());
    if (method == kSetStatus && code == kPermissionMissing && !statusResent_) {
        statusResent_ = true;
        if (permissionDialogOpen_)
            resendAfterDialog_ = true;
        else
            setStatus();
    }
    stopActivityIndicator();
}

void FacebookSessionScreen::permissionDialogDidEnd() {
    permissionDialogOpen_ = false;
    if (resendAfterDialog_) {
        resendAfterDialog_ = false;
        setStatus();
    }
}

void FacebookSessionScreen::permissionDialogDidFail(const platform::FacebookError&) {
    stopActivityIndicator();
    permissionDialogDidEnd();
}

} // namespace twlive
