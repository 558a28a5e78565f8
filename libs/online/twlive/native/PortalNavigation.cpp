#include "online/twlive/PortalLog.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalScreenHost.h"
#include "platform/app/RunLoop.h"
#include "platform/url/Url.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace twlive {

enum class PortalScreen::Signal {
    ChoosePhoto,
    UserCamera,
    Logout,
    Upload,
    Download,
    FacebookLogin,
    FacebookLogout,
    FacebookInvite,
    InviteEmail,
    EmailSearch,
    FacebookSearch,
    None
};

namespace {

constexpr char kDocumentTitle[] = "document.title";
constexpr char kTransitionMarker[] = "transition=";
constexpr char kDeleteMarker[] = "iDelete=";
constexpr char kNoBackgroundMarker[] = "bNoBackground";
constexpr char kFriendsSearch[] = "/twlive/friends/search-friends";
constexpr size_t kFriendsSearchCut = 10; // the probe drops this many characters of the path's end
constexpr char kNotFoundIds[] = "aNotFoundIds[%d]";
constexpr size_t kNotFoundIdsName = 32;
constexpr int32_t kNoTransition = 0, kFromTheLeft = 2;

using Signal = PortalScreen::Signal;

struct SignalPath {
    Signal signal;
    const char* path;
    bool ignoreCase;
    bool notUnderIt; // a deeper page under the path ("path/...") is no signal
};

// Signals for every navigation type, in the order they are tested.
constexpr SignalPath kPageSignals[] = {
    {Signal::ChoosePhoto, "/twlive/account/signal-choose-photo", false, false},
    {Signal::UserCamera, "/twlive/account/signal-user-camera", false, false},
    {Signal::Logout, "/twlive/logout", true, false},
    {Signal::Upload, "/twlive/account/signal-upload", true, false},
    {Signal::Download, "/twlive/account/signal-download", true, false},
    {Signal::FacebookLogin, "/twlive/account/facebook-login", true, true},
    {Signal::FacebookLogout, "/twlive/account/facebook-logout", true, true},
    {Signal::FacebookInvite, "/twlive/friends/signal-facebook-invite", true, false},
};
// Signals of clicked links only.
constexpr SignalPath kLinkSignals[] = {
    {Signal::InviteEmail, "/twlive/friends/show-invite-email", true, false},
    {Signal::EmailSearch, "/twlive/friends/signal-email-search", true, false},
    {Signal::FacebookSearch, "/twlive/friends/signal-facebook-search", true, false},
};

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The scheme, host and path of an address ("" each when it has none).
struct AddressParts {
    std::string scheme, host, path;
};

AddressParts partsOf(const std::string& address) {
    AddressParts parts;
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) return parts;
    parts.scheme = lowerCase(address.substr(0, schemeEnd));
    const size_t hostStart = schemeEnd + 3;
    const size_t hostEnd = address.find_first_of("/:?#", hostStart);
    parts.host = lowerCase(
        address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart));
    const size_t pathStart = hostEnd == std::string::npos ? std::string::npos : address.find('/', hostEnd);
    if (pathStart == std::string::npos) return parts;
    const size_t pathEnd = address.find_first_of("?#", pathStart);
    parts.path =
        address.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    return parts;
}

bool matches(const std::string& path, const SignalPath& signal) {
    const std::string wanted = signal.path;
    const std::string head = path.substr(0, wanted.size());
    if (signal.ignoreCase ? lowerCase(head) != lowerCase(wanted) : head != wanted) return false;
    return !(signal.notUnderIt && path.size() > wanted.size() && path[wanted.size()] == '/');
}

template <size_t N> Signal findSignal(const std::string& path, const SignalPath (&table)[N]) {
    for (const SignalPath& signal : table)
        if (matches(path, signal)) return signal.signal;
    return Signal::None;
}

} // namespace

bool PortalScreen::isPortalPage(const std::string& address) const {
    const AddressParts parts = partsOf(address);
    return parts.scheme == "https" && !parts.host.empty() && parts.host == lowerCase(settings_.host());
}

std::unique_ptr<platform::WebView> PortalScreen::makePage(const platform::Rect& frame) {
    auto page = std::make_unique<platform::WebView>();
    page->setFrame(frame);
    page->setBackgroundColour(kPortalBlue);
    page->setDelegate(this);
    return page;
}

void PortalScreen::raiseIndicator() {
    if (!views_ || !root_) return;
    views_->indicator.removeFromSuperview();
    root_->addSubview(&views_->indicator);
}

void PortalScreen::addTransition(const platform::View* on, bool easeInOut) {
    if (nTransition_ == kNoTransition || !on) return;
    lastTransition_ = PortalTransition{on, nTransition_, easeInOut};
    ++transitions_;
}

void PortalScreen::gotoUrlAddress(bool clearStack) {
    if (!views_) return;
    noBackground_ = false;
    startActivityTimer();
    if (popupAnimState_ != 0) cancelPopup();
    browserHaveActivity_ = true;
    platform::UrlRequest request;
    request.url = currentAddress_;
    if (!webViews_.empty()) {
        webViews_.back()->setDelegate(nullptr);
        titles_.push_back(webViews_.back()->evaluate(kDocumentTitle));
    }
    std::unique_ptr<platform::WebView> page = makePage(frames().page);
    platform::WebView* loading = page.get();
    if (clearStack) {
        if (!webViews_.empty()) {
            webViews_.back()->setDelegate(nullptr);
            webViews_.back()->stopLoading();
            webViews_.back()->removeFromSuperview();
        }
        webViews_.clear();
        titles_.clear();
    }
    webViews_.push_back(std::move(page));
    views_->blank.removeFromSuperview();
    root_->addSubview(&views_->blank);
    loading->loadRequest(request);
}

void PortalScreen::restartNavigationWatchdog() {
    stopTimer(connectionTimer_);
    connectionTimer_ =
        platform::RunLoop::main().addTimer(kWatchdogSeconds, true, [this] { showHTTPNotConnected(); });
}

void PortalScreen::readPageMarkers(const std::string& address) {
    const size_t transition = address.find(kTransitionMarker);
    if (transition != std::string::npos) {
        const std::string rest = address.substr(transition + std::strlen(kTransitionMarker));
        if (equalsIgnoringCase(rest, "no_transition")) nTransition_ = kNoTransition;
        if (equalsIgnoringCase(rest, "transition_left")) nTransition_ = kFromTheLeft;
    }
    const size_t remove = address.find(kDeleteMarker);
    if (remove != std::string::npos)
        nPagesToRemove_ = DecimalValue(address.substr(remove + std::strlen(kDeleteMarker)));
    if (address.find(kNoBackgroundMarker) != std::string::npos) {
        noBackground_ = true;
        nTransition_ = kNoTransition;
    }
}

void PortalScreen::pageSignalAction(Signal signal) {
    switch (signal) {
    case Signal::ChoosePhoto:
    case Signal::UserCamera:
        browserHaveActivity_ = false;
        if (social_) social_->startPhotoPicker(signal == Signal::UserCamera);
        break;
    case Signal::Upload:
        host_.uploadSaveFile(nullptr); // nothing names a save file
        break;
    case Signal::Download:
        host_.downloadSaveFile(nullptr);
        break;
    case Signal::FacebookLogin:
    case Signal::FacebookLogout:
        if (social_) social_->facebookLogin(signal == Signal::FacebookLogin);
        break;
    case Signal::FacebookInvite: {
        const std::string invite = webViews_.empty() ? "" : webViews_.back()->evaluate("strFacebookInvite");
        if (!invite.empty() && social_) social_->setFaceBookStatus(invite);
        break;
    }
    case Signal::InviteEmail:
        if (social_) social_->sendMail(1, "1", portalAddress("/twlive/friends/show-invite-email"));
        break;
    case Signal::EmailSearch:
        if (social_) social_->sendMails();
        break;
    case Signal::FacebookSearch:
        if (social_) social_->getFacebookFriends();
        break;
    default:
        break;
    }
}

bool PortalScreen::pageSignal(const std::string& address, platform::NavigationType type) {
    // Only the portal's own pages may speak to the native side.
    if (!isPortalPage(address)) return false;
    const std::string path = partsOf(address).path;
    for (const SignalPath& signal : kPageSignals) {
        if (!matches(path, signal)) continue;
        if (signal.signal != Signal::Logout) {
            pageSignalAction(signal.signal);
            return true;
        }
        // Logging out forgets only the remember flag; the tests go on.
        readStoredLogIn();
        host_.SaveUserInfo(0, userName_.c_str(), password_.c_str());
    }
    if (type != platform::NavigationType::LinkClicked) return false;
    for (const SignalPath& signal : kLinkSignals) {
        if (!matches(path, signal)) continue;
        pageSignalAction(signal.signal);
        stillConnected_ = true;
        return true;
    }
    return false;
}

bool PortalScreen::webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest& request,
                                          platform::NavigationType type) {
    noBackground_ = false;
    restartNavigationWatchdog();
    if (popupAnimState_ != 0) cancelPopup();
    browserHaveActivity_ = true;
    const std::string& address = request.url;
    if (address.empty()) return false;
    readPageMarkers(address);
    const bool clicked = type == platform::NavigationType::LinkClicked;
    if (pageSignal(address, type)) return false;
    stillConnected_ = !connectionWasOk_;
    startActivityTimer();
    if (!clicked) {
        if (!settings_.appStorePrefix.empty() && startsWith(address, settings_.appStorePrefix))
            platform::openUrl(address);
        return true;
    }
    // Any other clicked link opens a page of its own on top.
    platform::WebView& top = *webViews_.back();
    top.setDelegate(nullptr);
    top.stopLoading();
    titles_.push_back(top.evaluate(kDocumentTitle));
    std::unique_ptr<platform::WebView> page = makePage(layout_.iPad ? top.frame() : frames().page);
    platform::WebView* opened = page.get();
    webViews_.push_back(std::move(page));
    if (!layout_.iPad) {
        views_->blank.removeFromSuperview();
        root_->addSubview(&views_->blank);
    }
    platform::UrlRequest link;
    link.url = address;
    opened->loadRequest(link);
    return false;
}

std::string PortalScreen::friendsSearchProbe() const {
    const std::string search = portalAddress(kFriendsSearch);
    return search.substr(0, search.size() - kFriendsSearchCut);
}

void PortalScreen::takePageButtonsAway(bool keepClose) {
    PortalViews& v = *views_;
    for (platform::View* button :
         {static_cast<platform::View*>(&v.edit), static_cast<platform::View*>(&v.editLabel),
          static_cast<platform::View*>(&v.addFriends), static_cast<platform::View*>(&v.newMessage),
          static_cast<platform::View*>(&v.interact), static_cast<platform::View*>(&v.recommend),
          static_cast<platform::View*>(&v.info)})
        button->removeFromSuperview();
    if (!keepClose) v.close.removeFromSuperview();
}

void PortalScreen::showPageButtons(const std::string& value) {
    PortalViews& v = *views_;
    const struct {
        const char* value;
        std::vector<platform::View*> views;
    } kinds[] = {
        {"edit-account", {&v.edit, &v.editLabel}}, {"add-friend", {&v.addFriends}},
        {"send-message", {&v.newMessage}},         {"interact-friend", {&v.interact}},
        {"close-window", {&v.close, &v.info}},     {"login", {&v.close}},
        {"recommend-game", {&v.recommend}},
    };
    for (const auto& kind : kinds)
        if (equalsIgnoringCase(value, kind.value))
            for (platform::View* view : kind.views)
                v.content.addSubview(view);
}

void PortalScreen::webViewDidStartLoad(platform::WebView& view) {
    if (!views_) return;
    if (!layout_.iPad) logLine("\nweb view did start load");
    takePageButtonsAway(showCloseButton_);
    showCloseButton_ = false;
    const size_t pages = webViews_.size();
    platform::WebView* interest = &view;
    if (pages < 2) {
        views_->indicator.startAnimating();
    } else {
        interest = webViews_[pages - 2].get();
        if (layout_.iPad && interest->pageAddress().find(friendsSearchProbe()) != std::string::npos &&
            DecimalValue(interest->evaluate("iIdsNo")) >= 1) {
            views_->facebookFriends.removeFromSuperview();
            views_->facebookFriendsLabel.removeFromSuperview();
        }
    }
    platform::View* parent = interest->superview();
    if (!noBackground_) {
        interest->removeFromSuperview();
        if (parent) parent->addSubview(&views_->blank);
    }
    if (pages > 1) addTransition(parent, false);
    nTransition_ = 1;
    raiseIndicator();
}

void PortalScreen::trimStack() {
    if (titles_.empty() || nPagesToRemove_ <= 0) return;
    const size_t pages = webViews_.size(), titles = titles_.size();
    // A page asking for more than the stack holds drops what there is.
    const size_t passes = std::min<size_t>(size_t(nPagesToRemove_), std::max(pages, titles));
    for (size_t i = 0; i < passes; ++i) {
        if (pages >= 2 + i) webViews_.erase(webViews_.begin() + long(pages - 2 - i));
        if (titles >= 1 + i) titles_.erase(titles_.begin() + long(titles - 1 - i));
    }
}

void PortalScreen::readPageValues(platform::WebView& page) {
    const bool ours = isPortalPage(page.pageAddress());
    if (page.pageAddress().find(friendsSearchProbe()) != std::string::npos) {
        const int32_t notFound = DecimalValue(page.evaluate("iIdsNo"));
        if (notFound >= 1) {
            if (layout_.iPad) {
                views_->content.addSubview(&views_->facebookFriends);
                views_->content.addSubview(&views_->facebookFriendsLabel);
            }
            idsFromFacebookFriends_.clear();
            for (int32_t i = 0; i < notFound; ++i) {
                char name[kNotFoundIdsName];
                std::snprintf(name, sizeof name, kNotFoundIds, int(i));
                idsFromFacebookFriends_.push_back(page.evaluate(name));
            }
        }
    }
    // Who the player is and what is remembered of the log-in come from the portal's pages alone.
    const std::string uid = ours ? page.evaluate("sUserUid") : "";
    if (!uid.empty() && mustUploadTrophies_) {
        host_.signedInUser(uid, page.evaluate("iUserId"));
        mustUploadTrophies_ = false;
    }
    const std::string password = ours ? page.evaluate("strPassword") : "";
    if (!password.empty()) {
        password_ = password;
        userName_ = page.evaluate("strUserName");
        autologin_ = DecimalValue(page.evaluate("blnRememberMe")) == 1;
        host_.SaveUserInfo(autologin_ ? 1 : 0, userName_.c_str(), password_.c_str());
    }
    const std::string status = page.evaluate("strFacebookMessage");
    if (!status.empty() && social_) social_->setFaceBookStatus(status);
    views_->inboxBadge.drawWithCount(DecimalValue(page.evaluate("iInboxMessages")));
    views_->gamesBadge.drawWithCount(DecimalValue(page.evaluate("iGamesMessages")));
    views_->friendsBadge.drawWithCount(DecimalValue(page.evaluate("iFriendsMessages")));
}

void PortalScreen::webViewDidFinishLoad(platform::WebView& page) {
    if (!views_) return;
    if (!layout_.iPad) logLine("\ndid finish load");
    stopActivityTimer();
    connectionWasOk_ = true;
    stillConnected_ = true;
    views_->title.setText(page.evaluate(kDocumentTitle));
    views_->blank.removeFromSuperview();
    views_->content.addSubview(&page);
    trimStack();
    const bool back = !titles_.empty();
    if (back) views_->backLabel.setText(titles_.back());
    views_->backLabel.setHidden(!back);
    views_->back.setHidden(!back);
    views_->back.setEnabled(back);
    showPageButtons(page.evaluate("sButton"));
    readPageValues(page);
    if (equalsIgnoringCase(page.evaluate("bHasSentInvitation"), "1") && social_) {
        if (const std::optional<std::string> friendName = social_->interactionUserName()) {
            if (invitationSent_) invitationSent_(1, friendName->c_str());
            quitTWLIVE();
        }
    }
    noBackground_ = false;
    nPagesToRemove_ = 0;
    browserHaveActivity_ = false;
}

void PortalScreen::webViewDidFailLoad(platform::WebView&, const std::string& error) {
    logLine("Error:%s", error.c_str());
}

void PortalScreen::goBack() {
    nPagesToRemove_ = 0;
    noBackground_ = false;
    stillConnected_ = true;
    if (popupAnimState_ != 0) {
        popupAnimState_ = kPopupFastFadeOut;
        return;
    }
    if (webViews_.size() < 2 || !views_) return;
    stopActivityTimer();
    nTransition_ = kFromTheLeft;
    platform::WebView& top = *webViews_.back();
    top.stopLoading();
    top.setDelegate(nullptr);
    platform::View* away = views_->blank.superview() ? static_cast<platform::View*>(&views_->blank) : &top;
    platform::View* parent = away->superview();
    away->removeFromSuperview();
    platform::WebView& below = *webViews_[webViews_.size() - 2];
    below.setDelegate(this);
    if (parent) parent->addSubview(&below);
    webViews_.pop_back();
    addTransition(parent, true);
    nTransition_ = 1;
    views_->title.setText(titles_.back());
    const bool back = titles_.size() >= 2;
    if (back) views_->backLabel.setText(titles_[titles_.size() - 2]);
    views_->backLabel.setHidden(!back);
    views_->back.setHidden(!back);
    views_->back.setEnabled(back);
    takePageButtonsAway(false);
    showPageButtons(below.evaluate("sButton"));
    titles_.pop_back();
}

void PortalScreen::reloadCurrentWebView() {
    if (!webViews_.empty()) webViews_.back()->reload();
}

void PortalScreen::showNoConnectionAlert() {
    const PortalLanguage& language = portalLanguage(languageIndex_);
    platform::AlertView::show(std::make_shared<platform::AlertView>(
        "", language.noConnection, static_cast<platform::AlertViewDelegate*>(this), language.ok));
}

void PortalScreen::showHTTPErrorConnection() {
    if (connectionWasOk_) return;
    releaseAllObjectsFromSuperview();
    showNoConnectionAlert();
}

void PortalScreen::showHTTPNotConnected() {
    if (stillConnected_) return;
    stopActivityTimer();
    stillConnected_ = true;
    showNoConnectionAlert();
}

} // namespace twlive
