#include "online/twlive/native/PortalSocialScreens.h"

#include "online/twlive/PortalPages.h"
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/FacebookFriendsTable.h"
#include "online/twlive/native/PortalAvatarChooser.h"
#include "online/twlive/native/PortalInteractionScreen.h"
#include "online/twlive/native/PortalMailScreen.h"
#include "online/twlive/native/PortalMessageScreen.h"
#include "online/twlive/native/PortalScreen.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/app/RunLoop.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace twlive {
namespace {

constexpr char kSearchFriends[] = "/twlive/friends/search-friends";
constexpr char kSaveFacebookData[] = "/twlive/friends/save-facebook-data";
constexpr char kFacebookLogin[] = "/twlive/account/facebook-login";
constexpr double kFacebookTimeoutSeconds = 10;
constexpr char kFacebookLogout[] = "/twlive/account/facebook-logout/after=yes";

constexpr char kMessageSlideKey[] = "sendsms";
constexpr char kMailSlideKey[] = "sendmail";

// The message and mail screens come down over the portal.
void slideIn(platform::View& container, const char* key) {
    platform::ViewTransition slide;
    slide.type = platform::ViewTransition::Type::MoveIn;
    slide.from = platform::ViewTransition::From::Top;
    slide.timing = platform::ViewTransition::Timing::EaseInEaseOut;
    slide.key = key;
    container.addTransition(slide);
}

} // namespace

PortalSocialScreens::PortalSocialScreens(PortalScreen& portal, std::function<void(std::string)> uploadAvatar)
    : portal_(portal), uploadAvatar_(std::move(uploadAvatar)) {}
PortalSocialScreens::~PortalSocialScreens() = default;

PortalMessageScreen& PortalSocialScreens::showMessageScreen(bool allowAddRecipients) {
    if (!message_)
        message_ = std::make_unique<PortalMessageScreen>(portal_, portal_.isIPad(), portal_.isPortrait());
    if (portal_.isIPad()) message_->updateOrientation(portal_.isPortrait());
    if (platform::View* container = portal_.subScreenContainer()) {
        container->addSubview(&message_->view());
        slideIn(*container, kMessageSlideKey);
    }
    message_->setAllowAddRecipients(allowAddRecipients);
    message_->initArrays();
    return *message_;
}

void PortalSocialScreens::sendNewMessage() {
    showMessageScreen(true);
}

void PortalSocialScreens::sendNewMessageWithText(const std::string& text) {
    PortalMessageScreen& screen = showMessageScreen(true);
    screen.refreshRecipientsList();
    screen.setMessageText(text);
}

void PortalSocialScreens::sendNewMessageToFriend(const std::string& userId, const std::string& userName) {
    PortalMessageScreen& screen = showMessageScreen(false);
    screen.addRecipient(userName, userId);
    screen.refreshRecipientsList();
}

void PortalSocialScreens::sendMails() {
    std::string body;
    for (const platform::AddressBookPerson& person : peopleInSortOrder())
        if (!person.emails.empty()) body += "&mail[]=" + formEncode(person.emails.front().value_or(""));
    postInTopPage(body);
}

void PortalSocialScreens::sendForSaveFacebookData(const std::string& id, const std::string& name) {
    postInBackground(kSaveFacebookData, "&id=" + formEncode(id) + "&name=" + formEncode(name));
}

void PortalSocialScreens::sendForSaveFacebookDataFromAutoLogin(const std::string& id,
                                                               const std::string& name) {
    postInBackground(kFacebookLogin, "&id=" + formEncode(id) + "&name=" + formEncode(name));
}

void PortalSocialScreens::postInBackground(const char* path, const std::string& body) {
    platform::UrlRequest request;
    request.url = portal_.portalAddress(path);
    request.method = "POST";
    request.body = body;
    request.timeoutSeconds = kFacebookTimeoutSeconds;
    background_.post(request, nullptr);
}

void PortalSocialScreens::gotoUrlForSaveFacebookData(const std::string& id, const std::string& name) {
    if (portal_.webViews().empty()) return;
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), ' ', '_');
    platform::UrlRequest request;
    request.url =
        portal_.portalAddress(kFacebookLogin) + "/id/" + formEncode(id) + "/name/" + formEncode(spaced);
    request.timeoutSeconds = kFacebookTimeoutSeconds;
    portal_.setNTransition(0);
    portal_.webViews().back()->loadRequest(request);
}

void PortalSocialScreens::sendForSearchFacebookData(const std::vector<FacebookFriend>& friends) {
    std::string body;
    for (const FacebookFriend& person : friends)
        body += "&id[]=" + formEncode(person.uid);
    postInTopPage(body);
}

void PortalSocialScreens::postInTopPage(const std::string& body) {
    if (portal_.webViews().empty()) return;
    platform::UrlRequest request;
    request.url = portal_.portalAddress(kSearchFriends);
    request.method = "POST";
    request.body = body;
    portal_.webViews().back()->loadRequest(request);
}

void PortalSocialScreens::facebookLogin(bool logIn) {
    FacebookSessionScreen::Mode mode;
    mode.login = logIn;
    mode.logout = !logIn;
    startFacebookExchange(mode, std::nullopt);
}

void PortalSocialScreens::setFaceBookStatus(const std::string& text) {
    FacebookSessionScreen::Mode mode;
    mode.setStatus = true;
    startFacebookExchange(mode, text);
}

void PortalSocialScreens::getFacebookFriends() {
    FacebookSessionScreen::Mode mode;
    mode.searchFriends = true;
    startFacebookExchange(mode, std::nullopt);
}

void PortalSocialScreens::startFacebookExchange(FacebookSessionScreen::Mode mode,
                                                std::optional<std::string> status) {
    if (!facebook_) facebook_ = std::make_unique<FacebookSessionScreen>(portal_, *this);
    portal_.setBrowserHaveActivity(false);
    facebook_->mode() = mode;
    if (status) facebook_->setStatusString(*status);
    const bool resumed = facebook_->resumeSession();
    if (mode.logout && !resumed) return gotoFacebookLoggedOutPage();
    if (mode.login) {
        const std::string pending = pageValue("strFacebookLoginStatus");
        if (!pending.empty()) {
            facebook_->mode().setStatus = true;
            facebook_->setStatusString(pending);
        }
    }
    platform::View& view = facebook_->view();
    if (platform::View* container = portal_.subScreenContainer()) container->addSubview(&view);
    facebook_->initView();
}

void PortalSocialScreens::gotoFacebookLoggedOutPage() {
    // The portal's logged-out page replaces the page below.
    portal_.setCurrentAddress(portal_.portalAddress(kFacebookLogout));
    portal_.setNTransition(0);
    portal_.setNPagesToRemove(1);
    portal_.gotoUrlAddress(false);
}

std::string PortalSocialScreens::pageValue(const char* name) const {
    return portal_.webViews().empty() ? std::string() : portal_.webViews().back()->evaluate(name);
}

bool PortalSocialScreens::pageFlag(const char* name) const {
    return std::atoi(pageValue(name).c_str()) == 1;
}

void PortalSocialScreens::showInteractionScreen(InteractionSubject subject) {
    if (!interaction_) interaction_ = std::make_unique<PortalInteractionScreen>(portal_, *this);
    interaction_->updateOrientation(portal_.isPortrait());
    if (platform::View* container = portal_.subScreenContainer())
        container->addSubview(&interaction_->view());
    interaction_->setSubject(std::move(subject));
    interaction_->showActionSheet();
}

void PortalSocialScreens::friendInteract() {
    InteractionSubject subject;
    subject.userId = pageValue("iUserId");
    subject.userName = pageValue("sUserName");
    subject.isFriend = pageFlag("bIsFriend");
    subject.showAddFriend = pageFlag("bShowAdd");
    subject.showRate = pageFlag("bShowEvaluate");
    subject.interactFriend = true;
    showInteractionScreen(std::move(subject));
}

void PortalSocialScreens::recommendGame() {
    InteractionSubject subject;
    subject.gameId = pageValue("iGameId");
    subject.gameName = pageValue("sGameName");
    subject.message = pageValue("sMessage");
    subject.recommendGame = true;
    showInteractionScreen(std::move(subject));
}

void PortalSocialScreens::viewFacebookFriends() {
    std::vector<FacebookFriend> shown =
        facebook_ ? facebook_->facebookFriends() : std::vector<FacebookFriend>{};
    // Only the friends the last search page named, or all while no page has named any.
    const std::vector<std::string>& named = portal_.idsFromFacebookFriends();
    if (!named.empty())
        shown.erase(std::remove_if(shown.begin(), shown.end(),
                                   [&named](const FacebookFriend& person) {
                                       return std::find(named.begin(), named.end(), person.uid) ==
                                              named.end();
                                   }),
                    shown.end());
    friendsTable_ = std::make_unique<FacebookFriendsTable>(portal_, std::move(shown));
    if (platform::View* root = portal_.rootView()) root->addSubview(&friendsTable_->view());
}

void PortalSocialScreens::sendMail(int32_t, const std::string& gameId, const std::string& url) {
    if (!mail_) mail_ = std::make_unique<PortalMailScreen>(portal_, portal_.isIPad(), portal_.isPortrait());
    if (portal_.isIPad()) mail_->updateOrientation(portal_.isPortrait());
    if (platform::View* container = portal_.subScreenContainer()) {
        container->addSubview(&mail_->view());
        slideIn(*container, kMailSlideKey);
    }
    mail_->setUrlView(url);
    mail_->setGameId(gameId);
    mail_->reinit();
    portal_.setBrowserHaveActivity(false);
}

bool PortalSocialScreens::startPhotoPicker(bool camera) {
    if (!avatar_) avatar_ = std::make_unique<PortalAvatarChooser>(portal_, uploadAvatar_);
    platform::View* container = portal_.subScreenContainer();
    if (container) container->addSubview(&avatar_->view());
    const std::vector<platform::Window*>& windows = platform::windows();
    platform::View* over = windows.empty() ? container : windows.front();
    const bool shown = avatar_->startPhotoLibraryPiker(over, camera);
    if (!shown) avatar_->view().removeFromSuperview();
    return shown;
}
void PortalSocialScreens::releaseScreens() {
    // A screen's own callback may be what closes the portal: the screens go at the loop's next turn.
    auto retired = std::make_shared<
        std::tuple<std::unique_ptr<PortalMessageScreen>, std::unique_ptr<PortalInteractionScreen>,
                   std::unique_ptr<PortalMailScreen>, std::unique_ptr<FacebookSessionScreen>,
                   std::unique_ptr<FacebookFriendsTable>>>(std::move(message_), std::move(interaction_),
                                                           std::move(mail_), std::move(facebook_),
                                                           std::move(friendsTable_));
    platform::RunLoop::main().performOnMainThread([retired] {});
}

std::optional<std::string> PortalSocialScreens::interactionUserName() {
    if (!interaction_) return std::nullopt;
    return interaction_->subject().userName;
}

} // namespace twlive
