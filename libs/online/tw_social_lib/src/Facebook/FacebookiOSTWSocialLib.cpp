#include "online/tw_social_lib/src/Facebook/FacebookiOSTWSocialLib.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/HttpsFetch.h"
#include "twf/log/Log.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kHttpOk = 200;
constexpr char kLoginFailed[] = "Facebook iOS SNS ERROR: User failed to login (may have cancelled).\n";
constexpr char kPostCanceled[] = "Facebook iOS SNS ERROR: User canceled the post dialog.\n";
constexpr char kErrorMessageKey[] = "error_msg";
constexpr char kFriendsInGameQuery[] =
    "SELECT uid FROM user WHERE is_app_user AND uid IN (SELECT uid2 FROM friend WHERE uid1 = me())";

std::unique_ptr<FacebookiOSTWSocialLib>& facebookInstance() {
    static std::unique_ptr<FacebookiOSTWSocialLib> current;
    return current;
}

std::string& appId() {
    static std::string id;
    return id;
}

std::string& gameExtension() {
    static std::string extension;
    return extension;
}

// The Facebook request `requestId` started, while it is queued and unfinished.
SNSRequestState* started(uint64_t requestId) {
    if (requestId == 0) return nullptr;
    SNSRequestState* request =
        socialLib::CSingleton<ClientSNSInterface>::getInstance()->findRequest(requestId);
    if (!request || request->m_sns != CLIENT_SNS_FACEBOOK || request->isFinished()) return nullptr;
    return request;
}

bool oneOf(const SNSRequestState& request, std::initializer_list<SNSRequestTypeEnum> types) {
    return std::find(types.begin(), types.end(), request.m_requestType) != types.end();
}

std::string errorText(const platform::FacebookError& error) {
    std::string text = error.localizedDescription;
    if (auto detail = error.userInfo.find(kErrorMessageKey); detail != error.userInfo.end())
        text += " " + detail->second;
    return text;
}

// The error without anything that looks like the session's token.
std::string loggedError(const std::string& text, const std::optional<std::string>& token) {
    std::string shown = text;
    if (token && !token->empty())
        for (size_t at = shown.find(*token); at != std::string::npos; at = shown.find(*token, at))
            shown.replace(at, token->size(), "<token>");
    return shown;
}

} // namespace

// One graph request in flight: remembers the facade request it answers.
class FacebookiOSTWSocialLib::GraphRequest : public platform::FacebookRequestListener {
public:
    GraphRequest(FacebookiOSTWSocialLib& owner, uint64_t requestId) : owner_(owner), requestId_(requestId) {}
    void requestDidFail(const platform::FacebookError& error) override {
        const uint64_t id = requestId_;
        FacebookiOSTWSocialLib& owner = owner_;
        owner.forget(this);
        owner.requestDidFail(id, error);
    }
    void requestDidReceiveResponse() override {
        twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "recieved response\n");
    }
    void requestDidLoad(const std::string& body) override {
        const uint64_t id = requestId_;
        FacebookiOSTWSocialLib& owner = owner_;
        owner.forget(this);
        owner.requestDidLoad(id, body);
    }

private:
    FacebookiOSTWSocialLib& owner_;
    uint64_t requestId_;
};

FacebookiOSTWSocialLib* FacebookiOSTWSocialLib::instance() {
    return facebookInstance().get();
}

FacebookiOSTWSocialLib* FacebookiOSTWSocialLib::create() {
    facebookInstance().reset(new FacebookiOSTWSocialLib);
    return facebookInstance().get();
}

FacebookiOSTWSocialLib::FacebookiOSTWSocialLib() {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Init App ID: %s\n", appId().c_str());
    facebook = std::make_unique<platform::FacebookClient>(appId(), this);
    restoreSession();
}

FacebookiOSTWSocialLib::~FacebookiOSTWSocialLib() {
    facebook.reset(); // drops its answers still on their way before their listeners go
}

void FacebookiOSTWSocialLib::setFacebookAppId(const std::string& id) {
    appId() = id;
}

void FacebookiOSTWSocialLib::setFacebookGameExtension(const std::string& extension) {
    gameExtension() = extension;
}

const std::string& FacebookiOSTWSocialLib::facebookAppId() {
    return appId();
}

void FacebookiOSTWSocialLib::restoreSession() {
    // A token an earlier installation left in the defaults moves to the keychain once.
    const std::string leftOver = platform::userDefaultsString(kTokenKey);
    if (!leftOver.empty()) {
        platform::storeKeychainItem(kTokenKey, {kTokenKey, leftOver});
        platform::removeUserDefaultsKey(kTokenKey);
        platform::synchronizeUserDefaults();
    }
    const std::string token = platform::keychainItem(kTokenKey).secret;
    const std::string expiration = platform::userDefaultsString(kExpirationKey);
    facebook->setAccessToken(token.empty() ? std::nullopt : std::optional<std::string>(token));
    facebook->setExpirationDate(expiration.empty() ? std::nullopt
                                                   : std::optional<double>(std::atof(expiration.c_str())));
}

void FacebookiOSTWSocialLib::storeSession(const std::string& token, double expirationDate) {
    platform::storeKeychainItem(kTokenKey, {kTokenKey, token});
    char date[64];
    std::snprintf(date, sizeof date, "%.3f", expirationDate);
    platform::setUserDefaultsString(kExpirationKey, date);
    platform::synchronizeUserDefaults();
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_login(uint64_t requestId) {
    facebook->setSessionListener(this);
    m_loginRequestId = requestId;
    showDialog(requestId, "oauth", {{"client_id", appId()}, {"scope", "publish_stream,publish_actions"}});
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_SSO_login(uint64_t requestId) {
    facebook->setSessionListener(this);
    m_loginRequestId = requestId;
    facebook->authorize({"publish_stream", "publish_actions", "user_likes"}, gameExtension());
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_logout() {
    facebook->logout(this);
    storeSession("", platform::wallClockSeconds());
}

bool FacebookiOSTWSocialLib::facebookiOSTWSocialLib_isLoggedIn() const {
    return facebook->isSessionValid();
}

std::optional<std::string> FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getAccessToken() const {
    return facebook->accessToken();
}

void FacebookiOSTWSocialLib::graph(uint64_t requestId, const std::string& path,
                                   const platform::FacebookParams& params, const std::string& method) {
    m_graphRequests.push_back(std::make_unique<GraphRequest>(*this, requestId));
    facebook->requestWithGraphPath(path, params, method, m_graphRequests.back().get());
}

// Called by the request itself as its last use of its own members.
void FacebookiOSTWSocialLib::forget(const GraphRequest* request) {
    m_graphRequests.erase(std::remove_if(m_graphRequests.begin(), m_graphRequests.end(),
                                         [request](const std::unique_ptr<GraphRequest>& held) {
                                             return held.get() == request;
                                         }),
                          m_graphRequests.end());
}

void FacebookiOSTWSocialLib::showDialog(uint64_t requestId, const std::string& action,
                                        const platform::FacebookParams& params) {
    m_dialogRequestId = requestId;
    facebook->dialog(action, params, this);
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getMyInfo(uint64_t requestId) {
    graph(requestId, "me");
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getFriends(uint64_t requestId) {
    graph(requestId, "me/friends?fields=id,name,updated_time");
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getFriendsInGame(uint64_t requestId) {
    m_graphRequests.push_back(std::make_unique<GraphRequest>(*this, requestId));
    facebook->requestWithMethodName("fql.query", {{"query", kFriendsInGameQuery}}, "POST",
                                    m_graphRequests.back().get());
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getUserData(uint64_t requestId,
                                                                const std::vector<std::string>& ids) {
    m_requestedIds[requestId] = std::set<std::string>(ids.begin(), ids.end());
    // Each id is encoded so that none can add parameters of its own to the query.
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "" : ",") + platform::percentEncode(id);
    graph(requestId, "?ids=" + list + "&fields=id,name,picture,updated_time");
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_getPicture(uint64_t requestId) {
    graph(requestId, "me", {{"fields", "picture"}});
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_like(uint64_t requestId, const std::string& pageAddress) {
    facebook->setSessionListener(this);
    m_dialogRequestId = requestId;
    facebook->dialogAtAddress(pageAddress + "?sk=app_" + appId(), this);
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_likeObject(uint64_t requestId,
                                                               const std::string& objectId) {
    platform::FacebookParams params;
    if (const auto& token = facebook->accessToken()) params["access_token"] = *token;
    graph(requestId, platform::percentEncode(objectId) + "/likes", params, "GET");
}

platform::FacebookParams FacebookiOSTWSocialLib::postParameters(const std::string& description) const {
    platform::FacebookParams params = {{"app_id", appId()},
                                       {"link", dialogLink},
                                       {"name", dialogTitle},
                                       {"picture", dialogPictureUrl},
                                       {"caption", dialogGameName.empty() ? kDefaultCaption : dialogGameName},
                                       {"description", description},
                                       {"message", dialogMsg}};
    if (!dialogActionLabel.empty()) {
        Json::Value action(Json::objectValue);
        action["name"] = dialogActionLabel;
        action["link"] = dialogLink;
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        params["actions"] = Json::writeString(writer, action);
    }
    return params;
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_postToWall(uint64_t requestId) {
    facebook->setSessionListener(this);
    showDialog(requestId, "feed", postParameters(dialogMsg));
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_postToWallWithoutDialog(uint64_t requestId) {
    graph(requestId, "me/feed", postParameters(dialogDescription), "POST");
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_postToFriendsWall(uint64_t requestId) {
    showDialog(requestId, "feed",
               {{"description", dialogDescription},
                {"link", dialogLink},
                {"picture", dialogPictureUrl},
                {"app_id", appId()},
                {"to", dialogFriendId},
                {"name", dialogTitle},
                {"caption", kDefaultCaption},
                {"message", dialogMsg}});
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_postToFriendsWallWithoutDialog(uint64_t requestId) {
    graph(requestId, platform::percentEncode(dialogFriendId) + "/feed",
          {{"message", dialogMsg}, {"link", dialogLink}, {"picture", dialogPictureUrl}}, "POST");
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_sendRequestToFriends(uint64_t requestId) {
    facebook->setSessionListener(this);
    showDialog(requestId, "apprequests", {{"message", dialogMsg}, {"to", dialogFriendId}});
}

void FacebookiOSTWSocialLib::facebookiOSTWSocialLib_postReview(uint64_t, const std::string&,
                                                               const std::string&) {
    facebook->setSessionListener(this);
}

bool FacebookiOSTWSocialLib::handleOpenUrl(const std::string& url) {
    if (!socialLib::CSingleton<ClientSNSInterface>::getInstance()->isCurrentRequest(CLIENT_SNS_FACEBOOK,
                                                                                    SNS_REQUEST_TYPE_LOGIN))
        return false;
    return facebook->handleOpenURL(url);
}

CDynamicMemoryStream FacebookiOSTWSocialLib::downloadImageData(const std::string& address) {
    CDynamicMemoryStream bytes;
    if (address.empty()) return bytes;
    const platform::HttpsAnswer answer = platform::httpsGet(address);
    if (answer.ok && answer.status == kHttpOk)
        bytes.writeData(answer.body.data(), static_cast<unsigned>(answer.body.size()));
    return bytes;
}

void FacebookiOSTWSocialLib::fbDidLogin() {
    SNSRequestState* request = started(m_loginRequestId);
    if (!request || request->m_requestType != SNS_REQUEST_TYPE_LOGIN) return;
    storeSession(facebook->accessToken().value_or(""), facebook->expirationDate().value_or(0));
    request->succeed();
}

void FacebookiOSTWSocialLib::fbDidNotLogin(bool cancelled) {
    facebookiOSTWSocialLib_logout();
    SNSRequestState* request = started(m_loginRequestId);
    if (!request) return;
    request->fail(kLoginFailed);
    request->m_userCancelled = cancelled;
}

void FacebookiOSTWSocialLib::dialogDidComplete() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "publish successfully\n");
    SNSRequestState* request = started(m_dialogRequestId);
    if (request && oneOf(*request, {SNS_REQUEST_TYPE_LOGIN, SNS_REQUEST_TYPE_POST_TO_WALL,
                                    SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL, SNS_REQUEST_TYPE_GAME_REQUEST}))
        request->succeed();
}

void FacebookiOSTWSocialLib::dialogDidNotComplete() {
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "dialog was closed with its close button\n");
    SNSRequestState* request = started(m_dialogRequestId);
    if (!request) return;
    if (oneOf(*request, {SNS_REQUEST_TYPE_LIKE, SNS_REQUEST_TYPE_GAME_REQUEST}))
        request->succeed();
    else
        request->fail(kPostCanceled);
}

void FacebookiOSTWSocialLib::dialogDidFail(const platform::FacebookError& error) {
    fail(m_dialogRequestId, error);
}

void FacebookiOSTWSocialLib::requestDidFail(uint64_t requestId, const platform::FacebookError& error) {
    fail(requestId, error);
}

void FacebookiOSTWSocialLib::fail(uint64_t requestId, const platform::FacebookError& error) {
    const std::string text = errorText(error);
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Facebook iOS SNS ERROR: %s\n",
              loggedError(text, facebook->accessToken()).c_str());
    if (SNSRequestState* request = started(requestId)) request->fail(text);
}

void FacebookiOSTWSocialLib::requestDidLoad(uint64_t requestId, const std::string& body) {
    const auto asked = m_requestedIds.find(requestId);
    std::set<std::string> requested;
    if (asked != m_requestedIds.end()) {
        requested.swap(asked->second);
        m_requestedIds.erase(asked);
    }
    SNSRequestState* request = started(requestId);
    if (!request) return;
    std::vector<FacebookPicture> pictures = readFacebookAnswer(
        *request, body, request->m_requestType == SNS_REQUEST_TYPE_AVATAR ? nullptr : &requested);
    if (pictures.empty()) return;
    m_pictureLoads.erase(
        std::remove_if(m_pictureLoads.begin(), m_pictureLoads.end(),
                       [](const std::unique_ptr<FacebookPictureLoads>& loads) { return loads->Done(); }),
        m_pictureLoads.end());
    m_pictureLoads.push_back(
        std::make_unique<FacebookPictureLoads>(requestId, std::move(pictures), &started));
}
