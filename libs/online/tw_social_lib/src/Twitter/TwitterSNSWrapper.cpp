#include "online/tw_social_lib/src/Twitter/TwitterSNSWrapper.h"

#include "online/tw_social_lib/src/SNSArguments.h"
#include "online/tw_social_lib/src/Twitter/TwitteriOSTWSocialLib.h"
#include "platform/app/RunLoop.h"

#include <cstdlib>

namespace {

constexpr char kConsumerKeySetting[] = "FABLEMOOR_TWITTER_CONSUMER_KEY";
constexpr char kConsumerSecretSetting[] = "FABLEMOOR_TWITTER_CONSUMER_SECRET";
constexpr char kUserNamesCap[] =
    "TwitterSNSWrapper ERROR: All user data requests on Twitter are capped to 100, "
    "so even for getUserNames you will have to handle this.";
constexpr char kNoUserToFollow[] = "Twitter iOS SNS Error: No user to follow!";
constexpr char kMissingFollow[] = "Twitter iOS SNS Error: Missing follower or followee!";
constexpr char kNoMessage[] = "Twitter iOS SNS Error: No message for publish message!";
constexpr char kLinkFormat[] = " #Tarnwick. App Store: ";
// The title, picture address and description a post carries and Twitter does not use.
constexpr int kUnreadPostTexts = 3;

struct TwitterSettings {
    std::string consumerKey, consumerSecret, apiKey;
};

TwitterSettings& settings() {
    static TwitterSettings held;
    return held;
}

std::string settingOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

TwitteriOSTWSocialLib& twitterLib() {
    return *TwitteriOSTWSocialLib::instance();
}

} // namespace

void setTwitterConsumerKey(const std::string& key) {
    settings().consumerKey = key;
}

void setTwitterConsumerSecret(const std::string& secret) {
    settings().consumerSecret = secret;
}

void setTwitterApiKey(const std::string& key) {
    settings().apiKey = key;
}

std::string twitterConsumerKey() {
    return settingOr(kConsumerKeySetting, settings().consumerKey);
}

std::string twitterConsumerSecret() {
    return settingOr(kConsumerSecretSetting, settings().consumerSecret);
}

void TwitterSNSWrapper::init() {
    TwitteriOSTWSocialLib::create();
}

bool TwitterSNSWrapper::isLoggedIn() {
    return TwitteriOSTWSocialLib::instance() && twitterLib().isLoggedIn();
}

void TwitterSNSWrapper::getUid(SNSRequestState& request) {
    twitterLib().queryProfile(request);
}

void TwitterSNSWrapper::getFriends(SNSRequestState& request) {
    twitterLib().queryFriendIds(request);
}

void TwitterSNSWrapper::getUserData(SNSRequestState& request) {
    twitterLib().getUserData(request, readIdListArgument(request));
}

void TwitterSNSWrapper::getUserNames(SNSRequestState& request) {
    const std::vector<std::string> ids = readIdListArgument(request);
    if (ids.size() > kMaxUserIds) {
        request.fail(kUserNamesCap);
        return;
    }
    twitterLib().getUserData(request, ids);
}

void TwitterSNSWrapper::like(SNSRequestState& request) {
    request.readParamCount();
    const std::string user = readTextArgument(request);
    if (user.empty()) {
        request.fail(kNoUserToFollow);
        return;
    }
    twitterLib().follow(request, user);
}

void TwitterSNSWrapper::likeObject(SNSRequestState& request) {
    request.readParamCount();
    const std::string follower = readTextArgument(request);
    const std::string followed = readTextArgument(request);
    if (follower.empty() || followed.empty()) {
        request.fail(kMissingFollow);
        return;
    }
    twitterLib().followCheck(request, follower, followed);
}

void TwitterSNSWrapper::postMessageToWall(SNSRequestState& request) {
    request.readParamCount();
    const std::string message = readTextArgument(request);
    const std::string link = readTextArgument(request);
    for (int unused = 0; unused < kUnreadPostTexts; ++unused)
        readTextArgument(request);
    if (message.empty()) {
        request.fail(kNoMessage);
        return;
    }
    twitterLib().post(request, link.empty() ? message : message + kLinkFormat + link);
}

void TwitterSNSWrapper::login(SNSRequestState& request) {
    const uint64_t id = request.m_requestId;
    platform::RunLoop::main().performOnMainThread([id] {
        if (TwitteriOSTWSocialLib* current = TwitteriOSTWSocialLib::instance()) current->login(id);
    });
}

void TwitterSNSWrapper::logout(SNSRequestState& request) {
    twitterLib().logout();
    request.succeed();
}
