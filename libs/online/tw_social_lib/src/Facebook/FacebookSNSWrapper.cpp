#include "online/tw_social_lib/src/Facebook/FacebookSNSWrapper.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/Facebook/FacebookiOSTWSocialLib.h"
#include "online/tw_social_lib/src/SNSArguments.h"
#include "platform/app/RunLoop.h"

namespace {

constexpr char kBypassedLogin[] = "Facebook iOS SNS ERROR: User bypassed login with multi-tasking.\n";

FacebookiOSTWSocialLib& facebookLib() {
    return *FacebookiOSTWSocialLib::instance();
}

std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// The bridge's dialogs and log-ins show on the main thread; the handler does not wait for them.
template <class Call> void onMainThread(Call call) {
    platform::RunLoop::main().performOnMainThread([call] {
        if (FacebookiOSTWSocialLib* current = FacebookiOSTWSocialLib::instance()) call(*current);
    });
}

} // namespace

void FacebookSNSWrapper::init() {
    FacebookiOSTWSocialLib::create();
    socialLib::CSingleton<ClientSNSInterface>::getInstance()->setSNSInitialized(CLIENT_SNS_FACEBOOK);
}

bool FacebookSNSWrapper::isLoggedIn() {
    return FacebookiOSTWSocialLib::instance() && facebookLib().facebookiOSTWSocialLib_isLoggedIn();
}

void FacebookSNSWrapper::getUid(SNSRequestState& request) {
    if (!isLoggedIn()) {
        requestNotLoggedIn(request);
        return;
    }
    facebookLib().facebookiOSTWSocialLib_getMyInfo(request.m_requestId);
}

void FacebookSNSWrapper::getFriends(SNSRequestState& request) {
    facebookLib().facebookiOSTWSocialLib_getFriends(request.m_requestId);
}

void FacebookSNSWrapper::getFriendsInGame(SNSRequestState& request) {
    facebookLib().facebookiOSTWSocialLib_getFriendsInGame(request.m_requestId);
}

void FacebookSNSWrapper::getUserData(SNSRequestState& request) {
    facebookLib().facebookiOSTWSocialLib_getUserData(request.m_requestId, readIdListArgument(request));
}

void FacebookSNSWrapper::getAvatar(SNSRequestState& request) {
    if (!isLoggedIn()) {
        requestNotLoggedIn(request);
        return;
    }
    facebookLib().facebookiOSTWSocialLib_getPicture(request.m_requestId);
}

void FacebookSNSWrapper::getAppId(SNSRequestState& request) {
    if (!socialLib::CSingleton<ClientSNSInterface>::getInstance()->isCurrentRequest(CLIENT_SNS_FACEBOOK,
                                                                                    SNS_REQUEST_TYPE_APP_ID))
        return;
    request.m_stringResult = FacebookiOSTWSocialLib::facebookAppId();
    request.succeed();
}

void FacebookSNSWrapper::like(SNSRequestState& request) {
    request.readParamCount();
    facebookLib().facebookiOSTWSocialLib_like(request.m_requestId, readTextArgument(request));
}

void FacebookSNSWrapper::likeObject(SNSRequestState& request) {
    request.readParamCount();
    facebookLib().facebookiOSTWSocialLib_likeObject(request.m_requestId, readTextArgument(request));
}

void FacebookSNSWrapper::postReviewApplication(SNSRequestState& request) {
    request.readParamCount();
    const int rating = readIntArgument(request);
    facebookLib().facebookiOSTWSocialLib_postReview(request.m_requestId, std::to_string(rating),
                                                    readTextArgument(request));
}

void FacebookSNSWrapper::readPost(SNSRequestState& request) {
    request.readParamCount();
    FacebookiOSTWSocialLib& target = facebookLib();
    for (std::string* text :
         {&target.dialogMsg, &target.dialogLink, &target.dialogTitle, &target.dialogPictureUrl,
          &target.dialogDescription, &target.dialogActionLabel, &target.dialogGameName})
        *text = readTextArgument(request);
}

void FacebookSNSWrapper::readFriendsPost(SNSRequestState& request) {
    request.readParamCount();
    FacebookiOSTWSocialLib& target = facebookLib();
    for (std::string* text : {&target.dialogFriendId, &target.dialogMsg, &target.dialogLink,
                              &target.dialogTitle, &target.dialogPictureUrl, &target.dialogDescription})
        *text = readTextArgument(request);
}

void FacebookSNSWrapper::postMessageToWall(SNSRequestState& request) {
    readPost(request);
    const uint64_t id = request.m_requestId;
    onMainThread([id](FacebookiOSTWSocialLib& target) { target.facebookiOSTWSocialLib_postToWall(id); });
}

void FacebookSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& request) {
    readPost(request);
    facebookLib().facebookiOSTWSocialLib_postToWallWithoutDialog(request.m_requestId);
}

void FacebookSNSWrapper::postMessageToFriendsWall(SNSRequestState& request) {
    readFriendsPost(request);
    facebookLib().facebookiOSTWSocialLib_postToFriendsWall(request.m_requestId);
}

void FacebookSNSWrapper::postMessageToFriendsWallWithoutDialog(SNSRequestState& request) {
    readFriendsPost(request);
    facebookLib().facebookiOSTWSocialLib_postToFriendsWallWithoutDialog(request.m_requestId);
}

void FacebookSNSWrapper::sendGameRequestToFriends(SNSRequestState& request) {
    const std::vector<std::string> ids = readIdListArgument(request);
    facebookLib().dialogFriendId = joined(ids);
    facebookLib().dialogMsg = readTextArgument(request);
    const uint64_t id = request.m_requestId;
    onMainThread(
        [id](FacebookiOSTWSocialLib& target) { target.facebookiOSTWSocialLib_sendRequestToFriends(id); });
}

void FacebookSNSWrapper::login(SNSRequestState& request) {
    request.readParamCount();
    const bool singleSignOn = readBoolArgument(request);
    const uint64_t id = request.m_requestId;
    onMainThread([id, singleSignOn](FacebookiOSTWSocialLib& target) {
        if (singleSignOn)
            target.facebookiOSTWSocialLib_SSO_login(id);
        else
            target.facebookiOSTWSocialLib_login(id);
    });
}

void FacebookSNSWrapper::logout(SNSRequestState& request) {
    facebookLib().facebookiOSTWSocialLib_logout();
    request.succeed();
}

void FacebookSNSWrapper::onResume() {
    ClientSNSInterface* facade = socialLib::CSingleton<ClientSNSInterface>::getInstance();
    if (!facade->isCurrentRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_LOGIN)) return;
    SNSRequestState* request = facade->getCurrentRequest();
    if (request->m_state != SNS_REQUEST_STATE_DONE) request->fail(kBypassedLogin);
}

bool FacebookSNSWrapper::handleOpenUrl(const std::string& url) {
    return FacebookiOSTWSocialLib::instance() && facebookLib().handleOpenUrl(url);
}

std::optional<std::string> FacebookSNSWrapper::getAccessToken() {
    if (!FacebookiOSTWSocialLib::instance()) return std::nullopt;
    return facebookLib().facebookiOSTWSocialLib_getAccessToken();
}
