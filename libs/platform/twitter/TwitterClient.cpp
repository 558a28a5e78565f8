/*
 * Plays the part of a Twitter client and its sign-in screen. A request passes through `start`,
 * which checks for a token, gives it an identifier and records it in `sent_`. Only `sendUpdate`
 * goes on to the network; the other requests stop at the record, and their outcome is supplied
 * through `deliver`. Outcomes reach the delegate from the main run loop, never from inside the
 * request, so the caller has its identifier first. Client and screen each register the newest
 * instance as `current`.
 */
#include "platform/twitter/TwitterClient.h"

#include "platform/app/RunLoop.h"
#include "platform/net/HttpsFetch.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr char kScreenNameKey[] = "screen_name=";
constexpr char kTokenKey[] = "token=";
constexpr char kTwitterOfflineText[] = "The network is offline.";
constexpr int kTwitterHttpOk = 200;

TwitterClient*& currentTwitterClient() {
    static TwitterClient* client = nullptr;
    return client;
}

TwitterSignInScreen*& currentScreen() {
    static TwitterSignInScreen* screen = nullptr;
    return screen;
}

} // namespace

TwitterClient::TwitterClient(TwitterClientDelegate* delegate)
    : delegate_(delegate), alive_(std::make_shared<bool>(true)) {
    currentTwitterClient() = this;
}

TwitterClient::~TwitterClient() {
    // A newer client may have taken the place already; only the registered one clears it.
    if (currentTwitterClient() == this) currentTwitterClient() = nullptr;
}

TwitterClient* TwitterClient::current() {
    return currentTwitterClient();
}

// The delegate is asked once. After that an empty text is an answer too, and is not asked for
// again.
void TwitterClient::loadToken() {
    if (!oauthData_) oauthData_ = delegate_->cachedOAuthData();
}

bool TwitterClient::hasStoredData() {
    loadToken();
    return !oauthData_->empty();
}

// The value of "key=" among the data's "&"-separated pairs; empty when absent.
std::string TwitterClient::field(const char* key) {
    loadToken();
    const std::string name = key;
    size_t start = 0;
    while (start <= oauthData_->size()) {
        size_t end = oauthData_->find('&', start);
        if (end == std::string::npos) end = oauthData_->size();
        // Compared only where a pair starts, so "token=" does not match inside "oauth_token=". In
        // "token=abc&screen_name=joe" the first pair ends at 9, and 9 - 0 - 6 leaves the 3
        // characters "abc".
        if (oauthData_->compare(start, name.size(), name) == 0)
            return oauthData_->substr(start + name.size(), end - start - name.size());
        start = end + 1;
    }
    return "";
}

bool TwitterClient::isAuthorized() {
    return !field(kTokenKey).empty();
}

std::string TwitterClient::screenName() {
    return field(kScreenNameKey);
}

// A refused call leaves no trace: nothing is recorded and no number is used up. The first accepted
// one is "request-1".
std::string TwitterClient::start(Call call, std::vector<std::string> arguments) {
    if (refusing_ || !isAuthorized()) return "";
    const std::string identifier = "request-" + std::to_string(nextIdentifier_++);
    sent_.push_back({call, identifier, std::move(arguments)});
    return identifier;
}

std::string TwitterClient::verifyCredentials() {
    return start(Call::Verify, {});
}

std::string TwitterClient::getUserInformationFor(const std::string& screenName) {
    return start(Call::UserByName, {screenName});
}

std::string TwitterClient::getUsersInformation(const std::vector<std::string>& ids) {
    return start(Call::UsersById, ids);
}

std::string TwitterClient::getFriendIds(const std::string& screenName, const std::string& cursor) {
    return start(Call::FriendIds, {screenName, cursor});
}

std::string TwitterClient::follow(const std::string& user) {
    return start(Call::Follow, {user});
}

std::string TwitterClient::isUserFollowing(const std::string& follower, const std::string& followed) {
    return start(Call::FollowCheck, {follower, followed});
}

// The POST runs on the calling thread and blocks it until the transfer ends; only the report is
// put off. A refused update returns before any of this, and its delegate hears nothing.
std::string TwitterClient::sendUpdate(const std::string& status) {
    const std::string identifier = start(Call::Status, {status});
    if (identifier.empty()) return identifier;
    const char* host = std::getenv(kApiHostSetting);
    if (!host || !*host) {
        // The identifier is captured by value, since the delivery runs after this function has
        // returned.
        deliver([identifier](TwitterClientDelegate& to) {
            to.requestFailed(identifier, TwitterError{kTwitterOfflineText});
        });
        return identifier;
    }
    const HttpsAnswer answer =
        httpsPost(std::string("https://") + host + kStatusPath, formEncode({{"status", status}}),
                  {{"Authorization", "OAuth " + field(kTokenKey)}});
    if (answer.ok && answer.status == kTwitterHttpOk) {
        deliver([identifier](TwitterClientDelegate& to) {
            to.statusesReceived(identifier);
            to.requestSucceeded(identifier);
        });
        return identifier;
    }
    // Two kinds of failure: an answer with a status other than 200 is reported by its number, a
    // transfer without an answer by its own reason.
    const std::string error = answer.ok ? "Twitter answered " + std::to_string(answer.status) : answer.error;
    deliver([identifier, error](TwitterClientDelegate& to) {
        to.requestFailed(identifier, TwitterError{error});
    });
    return identifier;
}

void TwitterClient::clearAccessToken() {
    // Set to empty rather than unset: `loadToken` would otherwise fetch the old data from the
    // delegate again. The delegate's stored copy stays as it is.
    oauthData_ = std::string();
}

void TwitterClient::takeOAuthData(const std::string& data) {
    // The client's own copy changes first, so a delegate that asks `isAuthorized` while storing
    // gets the new state.
    oauthData_ = data;
    delegate_->storeOAuthData(data);
}

// The weak pointer stands for the client: once it is destroyed, `alive_` is gone and waiting
// deliveries do nothing. The delegate is held as a plain pointer, so it must last as long as the
// client.
void TwitterClient::deliver(std::function<void(TwitterClientDelegate&)> delivery) {
    std::weak_ptr<bool> alive = alive_;
    TwitterClientDelegate* delegate = delegate_;
    RunLoop::main().performOnMainThread([alive, delegate, delivery = std::move(delivery)] {
        if (alive.lock()) delivery(*delegate);
    });
}

TwitterSignInScreen::TwitterSignInScreen(TwitterClient& client, TwitterSignInDelegate* delegate,
                                         int orientation)
    : client_(client), delegate_(delegate), orientation_(orientation) {
    currentScreen() = this;
}

TwitterSignInScreen::~TwitterSignInScreen() {
    if (currentScreen() == this) currentScreen() = nullptr;
}

// Null when the client holds OAuth data of any kind, even without a token, so callers must test
// the result. The constructor is private, which rules out `make_unique`.
std::unique_ptr<TwitterSignInScreen>
TwitterSignInScreen::make(TwitterClient& client, TwitterSignInDelegate* delegate, int orientation) {
    if (!needsCredentialEntry(client)) return nullptr;
    return std::unique_ptr<TwitterSignInScreen>(new TwitterSignInScreen(client, delegate, orientation));
}

TwitterSignInScreen* TwitterSignInScreen::current() {
    return currentScreen();
}

// The data is taken before the report, so a delegate reacting to the name can already send
// requests if the data has a token.
void TwitterSignInScreen::signIn(const std::string& name, const std::string& oauthData) {
    client_.takeOAuthData(oauthData);
    delegate_->authenticatedWithUsername(name);
}

void TwitterSignInScreen::fail() {
    delegate_->authenticationFailed();
}

void TwitterSignInScreen::cancel() {
    delegate_->authenticationCanceled();
}

} // namespace platform
