#include "online/tw_social_lib/src/Twitter/TwitteriOSTWSocialLib.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/TWSocialLib_ConnectionChecker.h"
#include "online/tw_social_lib/src/Facebook/FacebookiOSTWSocialLib.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "online/tw_social_lib/src/Twitter/TwitterLocalFriendInfo.h"
#include "online/tw_social_lib/src/Twitter/TwitterSNSWrapper.h"
#include "platform/app/RunLoop.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "twf/log/Log.h"

#include <json/json.h>

namespace {

// The friend list's member name, as jsoncpp's find reads it: from a first to a last character.
constexpr char kIds[] = "ids";
constexpr char kNoConnectionAtStart[] =
    "Twitter iOS SNS: Twitter initialized, auto login failed (no internet connection).";
constexpr char kNoTokenAtStart[] =
    "Twitter iOS SNS: Twitter initialized, auto login failed (no token stored user needs to authorize).";
constexpr char kTokenFailedAtStart[] =
    "Twitter iOS SNS: Twitter initialized, auto login failed (authorization/token failed).";
constexpr char kVerifyFailedAtStart[] =
    "Twitter iOS SNS: Twitter initialized, auto login failed (verify token failed).";
constexpr char kVerifiedAtStart[] = "Twitter iOS SNS: Twitter initialized, auto login succeeded.";
constexpr char kNoConnection[] = "Twitter iOS SNS Error: No internet connection detected!";
constexpr char kTokenFailed[] = "Twitter iOS SNS Error: Authorization or request token failed!";
constexpr char kAuthenticationFailed[] = "Twitter iOS SNS Error: Authentication failed!";
constexpr char kAuthenticationCanceled[] = "Twitter iOS SNS Error: Authentication canceled!";
constexpr char kFailedWithoutError[] = "Twitter iOS SNS Error: Request failed, with no error data!";
constexpr char kNoUserInfo[] = "Twitter iOS SNS Error: userInfoReceived contained no data!";
constexpr char kNoUsers[] = "Twitter iOS SNS Error: userInfoReceived contained no users!";
constexpr char kNoMiscInfo[] = "Twitter iOS SNS Error: miscInfoReceived contained no data!";
constexpr char kRefused[] = "Twitter iOS SNS Error: The Twitter client refused the request!";
constexpr char kFollowsMark[] = "true";
constexpr char kFollowsKey[] = "friends";
constexpr int kNestingLimit = 64;
// The game runs in landscape; the sign-in screen follows it.
constexpr int kLandscapeRight = 3;

std::unique_ptr<TwitteriOSTWSocialLib>& twitterInstance() {
    static std::unique_ptr<TwitteriOSTWSocialLib> current;
    return current;
}

void logLine(const std::string& line) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", line.c_str());
}

std::string field(const platform::TwitterRecord& record, const char* key) {
    auto found = record.find(key);
    return found == record.end() ? "" : found->second;
}

std::vector<TwitterLocalFriendInfo> friendInfos(const std::vector<platform::TwitterRecord>& users) {
    std::vector<TwitterLocalFriendInfo> infos;
    for (const platform::TwitterRecord& user : users) {
        TwitterLocalFriendInfo info{field(user, "id"), field(user, "name"), field(user, "profile_image_url"),
                                    0};
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
                  "uid: %s, name: %s, image_url: %s, friendCount: %d\n", info.id.c_str(), info.name.c_str(),
                  info.picture.c_str(), info.friendCount);
        infos.push_back(info);
    }
    return infos;
}

void writeUsers(SNSRequestState& request, const std::vector<TwitterLocalFriendInfo>& infos) {
    switch (request.m_requestType) {
    case SNS_REQUEST_TYPE_USER_DATA:
        request.m_userDataResult.clear();
        for (const TwitterLocalFriendInfo& info : infos)
            request.m_userDataResult.emplace(
                info.id, SNSUserData({{"id", info.id}, {"name", info.name}, {"picture", info.picture}},
                                     FacebookiOSTWSocialLib::downloadImageData(info.picture)));
        break;
    case SNS_REQUEST_TYPE_USER_NAMES:
        request.m_stringMapResult.clear();
        for (const TwitterLocalFriendInfo& info : infos)
            request.m_stringMapResult.emplace(info.id, info.name);
        break;
    case SNS_REQUEST_TYPE_NAME:
        request.m_stringResult = infos.front().name;
        break;
    case SNS_REQUEST_TYPE_UID:
        request.m_stringResult = infos.front().id;
        break;
    case SNS_REQUEST_TYPE_AVATAR: {
        request.m_streamResult.clear();
        const CDynamicMemoryStream picture = FacebookiOSTWSocialLib::downloadImageData(infos.front().picture);
        request.m_streamResult.writeData(picture.getBuffer(), picture.getSize());
        break;
    }
    case SNS_REQUEST_TYPE_LIKE:
        break;
    default:
        return; // not an answer to this kind
    }
    request.succeed();
}

bool readsFirstUser(SNSRequestTypeEnum type) {
    return type == SNS_REQUEST_TYPE_NAME || type == SNS_REQUEST_TYPE_UID || type == SNS_REQUEST_TYPE_AVATAR;
}

} // namespace

std::vector<std::string> readTwitterFriendIds(const std::string& body) {
    std::vector<std::string> ids;
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kNestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors) || !root.isObject())
            return ids;
        const Json::Value* list = root.find(kIds, kIds + sizeof kIds - 1);
        if (!list || !list->isArray()) return ids;
        for (const Json::Value& id : *list)
            if (id.isString() || id.isIntegral()) ids.push_back(id.asString());
    } catch (const Json::Exception&) {
        ids.clear();
    }
    return ids;
}

TwitteriOSTWSocialLib* TwitteriOSTWSocialLib::instance() {
    return twitterInstance().get();
}

TwitteriOSTWSocialLib* TwitteriOSTWSocialLib::create() {
    twitterInstance().reset(new TwitteriOSTWSocialLib);
    return twitterInstance().get();
}

TwitteriOSTWSocialLib::TwitteriOSTWSocialLib() {
    twitterEngine = std::make_unique<platform::TwitterClient>(this);
    twitterEngine->setConsumerKey(twitterConsumerKey());
    twitterEngine->setConsumerSecret(twitterConsumerSecret());
    platform::RunLoop::main().performOnMainThread([] {
        if (TwitteriOSTWSocialLib* current = instance()) current->attemptAutoLogin();
    });
}

TwitteriOSTWSocialLib::~TwitteriOSTWSocialLib() {
    m_screen.reset();
    twitterEngine.reset();
}

std::string TwitteriOSTWSocialLib::cachedOAuthData() {
    // Data an earlier build left in the defaults moves to the keychain once.
    const std::string leftOver = platform::userDefaultsString(kOAuthDataKey);
    if (!leftOver.empty()) {
        platform::storeKeychainItem(kOAuthDataKey, {kOAuthDataKey, leftOver});
        platform::removeUserDefaultsKey(kOAuthDataKey);
        platform::synchronizeUserDefaults();
    }
    return platform::keychainItem(kOAuthDataKey).secret;
}

void TwitteriOSTWSocialLib::storeOAuthData(const std::string& data) {
    platform::storeKeychainItem(kOAuthDataKey, {kOAuthDataKey, data});
}

void TwitteriOSTWSocialLib::clearCachedTwitterOAuthData() {
    platform::resetKeychainItem(kOAuthDataKey);
    platform::removeUserDefaultsKey(kOAuthDataKey);
}

void TwitteriOSTWSocialLib::autoLoginEnded(const char* line) {
    m_isLoggedIn = false;
    snsInterface().setSNSInitialized(CLIENT_SNS_TWITTER);
    logLine(line);
}

void TwitteriOSTWSocialLib::attemptAutoLogin() {
    if (!socialLib::CSingleton<TWSocialLib_ConnectionChecker>::getInstance()->isConnected()) {
        autoLoginEnded(kNoConnectionAtStart);
        return;
    }
    if (platform::TwitterSignInScreen::make(*twitterEngine, this, kLandscapeRight)) {
        autoLoginEnded(kNoTokenAtStart); // the screen is not shown
        return;
    }
    if (twitterEngine->isAuthorized() || twitterEngine->requestTokenUsable()) {
        verifyToken();
        return;
    }
    autoLoginEnded(kTokenFailedAtStart);
}

bool TwitteriOSTWSocialLib::verifyToken() {
    m_isVerifyTokenRequest = true;
    m_verifyIdentifier = twitterEngine->verifyCredentials();
    if (!m_verifyIdentifier.empty()) return true;
    verificationEnded(false); // refused: as a verification that failed
    return false;
}

void TwitteriOSTWSocialLib::verificationEnded(bool succeeded) {
    m_isVerifyTokenRequest = false;
    m_verifyIdentifier.clear();
    const bool initialized = snsInterface().isSNSInitialized(CLIENT_SNS_TWITTER);
    if (succeeded) {
        m_isLoggedIn = true;
        if (!initialized) {
            logLine(kVerifiedAtStart);
            snsInterface().setSNSInitialized(CLIENT_SNS_TWITTER);
        }
        if (SNSRequestState* request = loginRequest()) request->succeed();
        return;
    }
    twitterEngine->clearAccessToken();
    twitterEngine->clearCookies();
    clearCachedTwitterOAuthData();
    if (initialized) {
        const uint64_t id = m_loginRequestId;
        platform::RunLoop::main().performOnMainThread([id] {
            if (TwitteriOSTWSocialLib* current = instance()) current->login(id);
        });
        return;
    }
    autoLoginEnded(kVerifyFailedAtStart);
}

SNSRequestState* TwitteriOSTWSocialLib::loginRequest() {
    if (m_loginRequestId == 0) return nullptr;
    SNSRequestState* request = snsInterface().findRequest(m_loginRequestId);
    if (!request || request->m_sns != CLIENT_SNS_TWITTER ||
        request->m_requestType != SNS_REQUEST_TYPE_LOGIN || request->isFinished())
        return nullptr;
    return request;
}

void TwitteriOSTWSocialLib::login(uint64_t requestId) {
    m_loginRequestId = requestId;
    if (!socialLib::CSingleton<TWSocialLib_ConnectionChecker>::getInstance()->isConnected()) {
        hide();
        if (SNSRequestState* request = loginRequest()) request->fail(kNoConnection);
        return;
    }
    if (platform::TwitterSignInScreen::needsCredentialEntry(*twitterEngine)) {
        show();
        m_screen = platform::TwitterSignInScreen::make(*twitterEngine, this, kLandscapeRight);
        return;
    }
    if (twitterEngine->isAuthorized() || twitterEngine->requestTokenUsable()) {
        verifyToken();
        return;
    }
    m_isLoggedIn = false;
    hide();
    if (SNSRequestState* request = loginRequest()) request->fail(kTokenFailed);
    clearCachedTwitterOAuthData();
}

void TwitteriOSTWSocialLib::logout() {
    m_cursor = kFirstCursor;
    twitterEngine->clearAccessToken();
    twitterEngine->clearCookies();
    clearCachedTwitterOAuthData();
    m_isLoggedIn = false;
}

void TwitteriOSTWSocialLib::show() {
    m_shown = true;
}

void TwitteriOSTWSocialLib::hide() {
    if (!m_shown) return;
    m_shown = false;
    m_screen.reset();
}

void TwitteriOSTWSocialLib::started(SNSRequestState& request, const std::string& identifier) {
    if (identifier.empty()) {
        request.fail(kRefused);
        return;
    }
    m_requests[identifier] = request.m_requestId;
}

SNSRequestState* TwitteriOSTWSocialLib::requestOf(const std::string& identifier) {
    auto found = m_requests.find(identifier);
    if (found == m_requests.end()) return nullptr;
    SNSRequestState* request = snsInterface().findRequest(found->second);
    if (!request || request->isFinished()) return nullptr;
    return request;
}

void TwitteriOSTWSocialLib::queryProfile(SNSRequestState& request) {
    started(request, twitterEngine->getUserInformationFor(twitterEngine->screenName()));
}

void TwitteriOSTWSocialLib::queryFriendIds(SNSRequestState& request) {
    started(request, twitterEngine->getFriendIds(twitterEngine->screenName(), m_cursor));
}

void TwitteriOSTWSocialLib::getUserData(SNSRequestState& request, const std::vector<std::string>& ids) {
    started(request, twitterEngine->getUsersInformation(ids));
}

void TwitteriOSTWSocialLib::follow(SNSRequestState& request, const std::string& user) {
    started(request, twitterEngine->follow(user));
}

void TwitteriOSTWSocialLib::followCheck(SNSRequestState& request, const std::string& follower,
                                        const std::string& followed) {
    started(request, twitterEngine->isUserFollowing(follower, followed));
}

void TwitteriOSTWSocialLib::post(SNSRequestState& request, const std::string& status) {
    started(request, twitterEngine->sendUpdate(status));
}

void TwitteriOSTWSocialLib::requestSucceeded(const std::string& identifier) {
    if (identifier.empty()) return;
    if (m_isVerifyTokenRequest && identifier == m_verifyIdentifier) {
        verificationEnded(true);
        return;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Twitter iOS SNS: requestSuceeded: %s\n",
              identifier.c_str());
    // A friends request ends with its body (jsonDataReceived), which fills its list.
}

void TwitteriOSTWSocialLib::requestFailed(const std::string& identifier,
                                          const std::optional<platform::TwitterError>& error) {
    if (m_isVerifyTokenRequest && identifier == m_verifyIdentifier) {
        verificationEnded(false);
        return;
    }
    if (!identifier.empty() && error)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "Twitter iOS SNS: requestFailed: %s     error:%s\n", identifier.c_str(),
                  error->localizedDescription.c_str());
    if (SNSRequestState* request = requestOf(identifier))
        request->fail(error ? error->localizedDescription : kFailedWithoutError);
}

void TwitteriOSTWSocialLib::userInfoReceived(const platform::TwitterRecords& users,
                                             const std::string& identifier) {
    logLine("Twitter iOS SNS: userInfoReceived");
    SNSRequestState* request = requestOf(identifier);
    if (!request) return;
    // Without an answer the request fails, whatever it asked.
    if (!users) {
        request->fail(kNoUserInfo);
        return;
    }
    const std::vector<TwitterLocalFriendInfo> infos = friendInfos(*users);
    if (infos.empty() && readsFirstUser(request->m_requestType)) {
        request->fail(kNoUsers);
        return;
    }
    writeUsers(*request, infos);
}

void TwitteriOSTWSocialLib::miscInfoReceived(const platform::TwitterRecords& info,
                                             const std::string& identifier) {
    logLine("Twitter iOS SNS: miscInfoReceived");
    SNSRequestState* request = requestOf(identifier);
    if (!request) return;
    if (!info) {
        request->fail(kNoMiscInfo);
        return;
    }
    if (request->m_requestType != SNS_REQUEST_TYPE_LIKES) return;
    request->m_boolResult = false;
    for (const platform::TwitterRecord& record : *info)
        for (const auto& [key, value] : record)
            if (key == kFollowsKey)
                request->m_boolResult = value.compare(0, sizeof kFollowsMark - 1, kFollowsMark) == 0;
    request->succeed();
}

void TwitteriOSTWSocialLib::statusesReceived(const std::string& identifier) {
    logLine("Twitter iOS SNS: statusReceived");
    SNSRequestState* request = requestOf(identifier);
    if (request && (request->m_requestType == SNS_REQUEST_TYPE_POST_TO_WALL ||
                    request->m_requestType == SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG))
        request->succeed();
}

void TwitteriOSTWSocialLib::directMessagesReceived(const std::string&) {
    logLine("Twitter iOS SNS: directMessageRecived");
}

void TwitteriOSTWSocialLib::jsonDataReceived(const std::string& identifier, const std::string& body) {
    logLine("Twitter iOS SNS: unParsedJsonDataRecieved");
    SNSRequestState* request = requestOf(identifier);
    if (!request || (request->m_requestType != SNS_REQUEST_TYPE_FRIENDS &&
                     request->m_requestType != SNS_REQUEST_TYPE_PLATFORM_FRIENDS))
        return;
    request->m_stringListResult.clear();
    SNSFriendFilter filter;
    if (request->m_requestType == SNS_REQUEST_TYPE_FRIENDS &&
        !request->readArguments([&] { filter = SNSFriendFilter::read(*request); }))
        return;
    for (const std::string& id : readTwitterFriendIds(body))
        if (filter.keeps(id)) request->m_stringListResult.push_back(id);
    request->succeed();
}

void TwitteriOSTWSocialLib::authenticatedWithUsername(const std::string& name) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Twitter iOS SNS: Authenticated for %s\n",
              name.c_str());
    m_isLoggedIn = true;
    hide();
    if (SNSRequestState* request = loginRequest()) request->succeed();
}

void TwitteriOSTWSocialLib::authenticationFailed() {
    m_isLoggedIn = false;
    hide();
    if (SNSRequestState* request = loginRequest()) request->fail(kAuthenticationFailed);
    clearCachedTwitterOAuthData();
}

void TwitteriOSTWSocialLib::authenticationCanceled() {
    logLine("Twitter iOS SNS: Authentication canceled");
    m_isLoggedIn = false;
    SNSRequestState* request = loginRequest();
    if (request) {
        request->fail(kAuthenticationCanceled);
        request->m_userCancelled = true;
    }
    hide();
}
