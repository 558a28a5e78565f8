// TWLiveTWSocialLib, part: the components' reports turned into results of the requests they answer.
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerLeaderboard.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"
#include "TWXPlayer/src/Online/TWXPlayerMessage.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"
#include "TWXPlayer/src/Online/TWXPlayerUser.h"
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/SNSFormat.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "online/tw_social_lib/src/TWLive/TWLiveBase64.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace {

// Set by OnNetworkError(); the same id has a row in kErrorTexts, which supplies the message.
constexpr int kNetworkErrorId = -2;
// A network error names no function.
constexpr int kNoFunction = -1;
// Set by OnRequestTimeout() so that a timeout gets its text from kErrorTexts like a reported
// error.
constexpr int kTimeoutErrorId = 41;
// What a requester receives when the board reports TWXPlayerLeaderboard::kNone for the player's
// rank or score.
constexpr int kNoLeaderboardValue = -666666;
constexpr char kErrorPrefix[] = "TWLiveTWSocialLib:ERROR: ";
constexpr char kConfigFailedPrefix[] = "TWLiveTWSocialLib:ERROR: ServerConfig failed! Because: ";
constexpr char kDamagedPicture[] = "TWLiveTWSocialLib:ERROR: The avatar picture could not be read.";
constexpr char kNoRankBoard[] =
    "TWLiveTWSocialLib:ERROR: getCurrentPlayerLeaderboardRank need to load a leaderboard first.";
constexpr char kNoScoreBoard[] =
    "TWLiveTWSocialLib:ERROR: getCurrentPlayerLeaderboardScore need to load a leaderboard first.";

struct ErrorText {
    int id;
    const char* text;
};
// Searched from top to bottom by getErrorString(); an id without a row gets a generic text
// containing the number.
constexpr ErrorText kErrorTexts[] = {
    {-2, "Connection failed."},
    {27, "No response from server."},
    {41, "Timeout."},
    {46, "No username."},
    {47, "No password."},
    {49, "Invalid username or password."},
    {67, "Username doesn't exist."},
    {16398, "Too many players."},
    {16464, "Same account login."},
};

// The console line of each function's success; null for those without one.
const char* successLine(int functionId) {
    switch (functionId) {
    case TWXPlayerLeaderboard::FUNCTION_UPLOAD_SCORE:
        return "   ---> FUNCTION_UPLOAD_SCORE success";
    case TWXPlayerSereverConfig::FUNCTION_GET_WEBCONFIG:
        return "   ---> FUNCTION_GET_WEBCONFIG success";
    case TWXPlayerLogin::TW_XPLAYER_FUNCTION_REGISTER:
        return "   ---> TW_XPLAYER_FUNCTION_REGISTER success";
    case TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS:
        return "   ---> FUNCTION_GET_RANKINGS success";
    case TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS_AROUND_PLAYER:
        return "   ---> FUNCTION_GET_RANKINGS_AROUND_PLAYER success";
    case TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN:
        return "   ---> TW_XPLAYER_FUNCTION_LOGIN success";
    case TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGOUT:
        return "   ---> TW_XPLAYER_FUNCTION_LOGOUT success";
    case TWXPlayerUser::FUNCTION_GET_USER_AVATAR:
        return "   ---> FUNCTION_GET_USER_AVATAR SUCCESS";
    case TWXPlayerMessage::FUNCTION_SEND_MESSAGE:
        return "   ---> FUNCTION_SEND_MESSAGE success";
    case TWXPlayerUser::FUNCTION_GET_USER_INFO:
        return "   ---> FUNCTION_GET_USER_INFO success";
    case TWXPlayerLogin::FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER:
        return "   ---> FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER success";
    case TWXPlayerUser::FUNCTION_AWARD_TROPHY:
        return "   ---> FUNCTION_AWARD_TROPHY success";
    case TWXPlayerUser::FUNCTION_SET_USER_STATE:
        return "   ---> FUNCTION SET USER STATE SUCCESS";
    case TWXPlayerUser::FUNCTION_DOWNLOAD_USER_AVATAR:
        return "   ---> FUNCTION_DOWNLOAD_USER_AVATAR SUCCESS";
    case TWXPlayerLeaderboard::FUNCTION_UPLOAD_SCORE_NEW:
        return "   ---> FUNCTION_UPLOAD_SCORE_NEW success";
    case TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS_NEW:
        return "   ---> FUNCTION_GET_RANKINGS_NEW success";
    case TWXPlayerUser::FUNCTION_ADD_APPLE_USER_INFO:
        return "   ---> FUNCTION_ADD_APPLE_USER_INFO success";
    case TWXPlayerUser::FUNCTION_POST_ON_MY_WALL:
        return "   ---> FUNCTION_POST_ON_MY_WALL success";
    // A function without a line can still be handled by OnRequestSuccess(), as
    // FUNCTION_GET_USER_FRIENDS is: the two switches are independent.
    default:
        return nullptr;
    }
}

} // namespace

// 41 gives "Timeout.", while an id without a row, such as 5, gives the generic sentence ending in
// "error code: 5".
std::string TWLiveTWSocialLib::getErrorString(int errorId) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.id == errorId) return entry.text;
    return snsFormat("No error string avaliable, lookup by error code: %d", errorId);
}

// Finds the request waiting for a function's answer. m_sentFor leads to a request id, which is
// looked up afresh, so a request that no longer exists yields null. Finished requests are refused
// as well, which keeps a late or repeated report from ending one twice.
SNSRequestState* TWLiveTWSocialLib::sentFor(int functionId) {
    auto found = m_sentFor.find(functionId);
    if (found == m_sentFor.end()) return nullptr;
    SNSRequestState* request = snsInterface().findRequest(found->second);
    if (!request || request->isFinished() || request->m_sns != CLIENT_SNS_TWLIVE) return nullptr;
    return request;
}

// Also requires one of the given types, so that an answer is not written into, and does not end, a
// request of another type recorded for the same function.
SNSRequestState* TWLiveTWSocialLib::sentFor(int functionId, std::initializer_list<SNSRequestTypeEnum> kinds) {
    SNSRequestState* request = sentFor(functionId);
    if (!request || std::find(kinds.begin(), kinds.end(), request->m_requestType) == kinds.end())
        return nullptr;
    return request;
}

// For answers that carry no data to copy. Without a matching request the report is dropped
// quietly.
void TWLiveTWSocialLib::finish(int functionId, std::initializer_list<SNSRequestTypeEnum> kinds) {
    if (SNSRequestState* request = sentFor(functionId, kinds)) request->succeed();
}

// Receives the components' success reports. Functions whose answer has no data finish their
// request directly; those with data go through a helper that fills the result before succeeding.
// Reports that fall to the default case, such as a keep-alive, end no request.
void TWLiveTWSocialLib::OnRequestSuccess(int functionId, const char*, int) {
    // failed() zeroes this too, so no deadline outlasts a report, whether good or bad.
    m_avatarDeadline = 0;
    // A keep-alive success says nothing about the other calls, so it must not wipe the error they
    // left behind.
    if (functionId != TWXPlayerLogin::FUNCTION_KEEP_ALIVE) m_errorID = 0;
    if (const char* line = successLine(functionId))
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", line);
    switch (functionId) {
    case TWXPlayerSereverConfig::FUNCTION_GET_WEBCONFIG:
        setConfigured();
        break;
    case TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN:
        loggedIn();
        break;
    case TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGOUT:
        finish(functionId, {SNS_REQUEST_TYPE_LOGOUT});
        break;
    case TWXPlayerUser::FUNCTION_RETRIEVAL_PASSWORD:
        finish(functionId, {SNS_REQUEST_TYPE_RETREIVE_PASSWORD});
        break;
    case TWXPlayerUserFriend::FUNCTION_ADD_USER_FRIEND:
        finish(functionId, {SNS_REQUEST_TYPE_ADD_FRIEND});
        break;
    case TWXPlayerUserFriend::FUNCTION_GET_USER_FRIENDS:
        friendsAnswered();
        break;
    case TWXPlayerUser::FUNCTION_GET_USER_AVATAR:
        // An avatar takes two calls: this answer is followed by a download using the key held by
        // user(). The waiting request is recorded under the download function before that call is
        // sent, so that avatarAnswered() or a failure report can find it. Looking with find()
        // avoids creating an entry when no request was recorded.
        if (auto found = m_sentFor.find(functionId); found != m_sentFor.end())
            m_sentFor[TWXPlayerUser::FUNCTION_DOWNLOAD_USER_AVATAR] = found->second;
        user().sendDownloadUserAvatar(user().getOtherAvatarKey().c_str());
        break;
    case TWXPlayerMessage::FUNCTION_SEND_MESSAGE:
        finish(functionId, {SNS_REQUEST_TYPE_SEND_MESSAGE});
        break;
    case TWXPlayerUser::FUNCTION_GET_USER_INFO:
        finish(functionId, {SNS_REQUEST_TYPE_USER_INFO});
        break;
    case TWXPlayerUser::FUNCTION_AWARD_TROPHY:
        finish(functionId, {SNS_REQUEST_TYPE_ACHIEVEMENT});
        break;
    case TWXPlayerUser::FUNCTION_DOWNLOAD_USER_AVATAR:
        avatarAnswered();
        break;
    case TWXPlayerLeaderboard::FUNCTION_UPLOAD_SCORE_NEW:
        finish(functionId, {SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE});
        break;
    case TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS_NEW:
        rankingsAnswered();
        break;
    case TWXPlayerUser::FUNCTION_POST_ON_MY_WALL:
        finish(functionId, {SNS_REQUEST_TYPE_POST_TO_WALL, SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG});
        break;
    default:
        break;
    }
    PlayerUtility::Log("TWLiveTWSocialLib::OnRequestSuccess-- func_id: %d\n", functionId);
}

void TWLiveTWSocialLib::loggedIn() {
    // The buffer is zeroed and at most kUidSize - 1 characters are copied, because strncpy adds no
    // terminator to a text that fills its limit. A null user leaves an empty uid.
    std::fill(std::begin(m_uid), std::end(m_uid), '\0');
    const char* uid = m_login->GetUser();
    if (uid) std::strncpy(m_uid, uid, kUidSize - 1);
    m_userIdNumber = m_login->GetGameId();
    // The components are given the new user before the login request succeeds, so calls made in
    // response to the login already act for that user.
    userFriend().SetUser(m_uid);
    user().SetUser(m_uid);
    message().SetUser(m_uid);
    message().SetGameId(m_userIdNumber);
    finish(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN, {SNS_REQUEST_TYPE_LOGIN});
}

void TWLiveTWSocialLib::friendsAnswered() {
    // A negative count is treated as no friends, which keeps it out of Reset() and the loops.
    const int count = std::max(userFriend().getFriendCount(), 0);
    // The list is rebuilt on every answer, before looking for a request, so it is refreshed even
    // when none is waiting.
    m_friendList.Reset(count);
    for (int index = 0; index < count; ++index)
        m_friendList.SetFriendName(userFriend().getFriendName(index).c_str());
    m_friendList.PackFriendList();
    SNSRequestState* request = sentFor(
        TWXPlayerUserFriend::FUNCTION_GET_USER_FRIENDS,
        {SNS_REQUEST_TYPE_FRIENDS, SNS_REQUEST_TYPE_PLATFORM_FRIENDS, SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS});
    if (!request) return;
    request->m_stringListResult.clear();
    request->m_userDataResult.clear();
    const TWXPlayerUserFriend& friends = userFriend();
    // This type wants a full record for each friend and no filter is read for it. The records are
    // keyed by name; emplace keeps the first if a name occurs twice.
    if (request->m_requestType == SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS) {
        for (int index = 0; index < count; ++index) {
            const std::string name = friends.getFriendName(index);
            const SNSUserData::Fields record = {
                {"state", std::to_string(friends.getFriendState(index))},
                {"userNumber", friends.getFriendUserNumber(index)},
                {"currentGame", friends.getFriendCurrentGame(index)},
                {"country", friends.getFriendCountry(index)},
                {"name", name},
                {"language", friends.getFriendLanguage(index)},
                {"imageChangeTimeStr", friends.getFriendImageChangeTime(index)}};
            request->m_userDataResult.emplace(name, SNSUserData(record, CDynamicMemoryStream()));
        }
        request->succeed();
        return;
    }
    // Both remaining types, platform friends included, have a filter read from their arguments. If
    // that reading fails, no list is built and succeed() is not reached.
    SNSFriendFilter filter;
    if (!request->readArguments([&] { filter = SNSFriendFilter::read(*request); })) return;
    for (int index = 0; index < count; ++index)
        if (filter.keeps(friends.getFriendName(index)))
            request->m_stringListResult.push_back(friends.getFriendName(index));
    request->succeed();
}

void TWLiveTWSocialLib::avatarAnswered() {
    SNSRequestState* request = sentFor(TWXPlayerUser::FUNCTION_DOWNLOAD_USER_AVATAR,
                                       {SNS_REQUEST_TYPE_AVATAR, SNS_REQUEST_TYPE_USER_DATA});
    if (!request) return;
    // The data from getAvatarData() takes precedence; the other player's is used only when that is
    // empty.
    const std::string& held =
        user().getAvatarData().empty() ? user().GetOtherAvatarData() : user().getAvatarData();
    // Starts as an empty picture, not as nullopt: held data of zero or one character then counts
    // as having no picture and the request still succeeds. Only a failed decoding leaves nullopt.
    // For "xQUJD" the first character is dropped and "QUJD" decodes to the three bytes "ABC".
    std::optional<std::vector<unsigned char>> picture = std::vector<unsigned char>();
    if (held.size() > 1) picture = decodeBase64(held.substr(1)); // one leading character, then Base64
    if (!picture) {
        request->fail(kDamagedPicture);
        return;
    }
    const CDynamicMemoryStream bytes(picture->data(), static_cast<unsigned>(picture->size()));
    // An avatar request takes the raw bytes as a stream; a user-data request, handled below, gets
    // them inside a record.
    if (request->m_requestType == SNS_REQUEST_TYPE_AVATAR) {
        request->m_streamResult.clear();
        request->m_streamResult.writeData(picture->data(), static_cast<unsigned>(picture->size()));
        request->succeed();
        return;
    }
    request->m_userDataResult.clear();
    // The answer is filed under the first id of the request's own list, so the arguments are read
    // here. An empty list leaves the id empty and a record is still stored. The id serves as the
    // name too.
    std::string id;
    if (!request->readArguments([&] {
            request->readParamCount();
            request->readParamType();
            const std::vector<std::string> ids = request->readStringListParam();
            if (!ids.empty()) id = ids.front();
        }))
        return;
    request->m_userDataResult.emplace(id, SNSUserData({{"id", id}, {"name", id}}, bytes));
    request->succeed();
}

void TWLiveTWSocialLib::rankingsAnswered() {
    SNSRequestState* request =
        sentFor(TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS_NEW, {SNS_REQUEST_TYPE_LEADERBOARD_RANKINGS});
    if (!request) return;
    request->m_leaderboardResult.clear();
    const TWXPlayerLeaderboard& board = leaderboard();
    // Rows keep the board's order, with the ranking name passed for two of the entry's fields. A
    // board without rows gives an empty result, which is still a success.
    for (int index = 0; index < board.getRankingCount(); ++index)
        request->m_leaderboardResult.emplace_back(board.getRankingRank(index), board.getRankingName(index),
                                                  board.getRankingName(index), board.getRankingScore(index),
                                                  board.getRankingExtraText(index));
    request->succeed();
}

// Answers at once from the board already held, without sending anything, so the request ends
// before this returns. It works on the current request and not through m_sentFor, as no component
// report follows.
void TWLiveTWSocialLib::ownRankOrScore(bool rank) {
    if (!m_leaderboard) {
        if (SNSRequestState* request = snsInterface().getCurrentRequest())
            request->fail(rank ? kNoRankBoard : kNoScoreBoard);
        return;
    }
    if (!snsInterface().isCurrentRequest(CLIENT_SNS_TWLIVE, SNS_REQUEST_TYPE_USER_LEADERBOARD)) return;
    SNSRequestState* request = snsInterface().getCurrentRequest();
    const int value = rank ? m_leaderboard->getCurrentPlayerRank() : m_leaderboard->getCurrentPlayerScore();
    // Only the board's "none" value is replaced; every other rank or score, zero included, passes
    // unchanged.
    request->m_intResult = value == TWXPlayerLeaderboard::kNone ? kNoLeaderboardValue : value;
    request->succeed();
}

void TWLiveTWSocialLib::getCurrentPlayerLeaderboardRank() {
    ownRankOrScore(true);
}

void TWLiveTWSocialLib::getCurrentPlayerLeaderboardScore() {
    ownRankOrScore(false);
}

void TWLiveTWSocialLib::OnNetworkError() {
    // Logged before the assignment below, so the line shows the previous error id and not the
    // network error's own.
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "CTWLive::OnNetworkError-- m_errorID: %d\n",
              m_errorID);
    // Has to be set before failed(), which takes the message text from m_errorID.
    m_errorID = kNetworkErrorId;
    failed(kNoFunction);
}

void TWLiveTWSocialLib::OnRequestTimeout(int functionId) {
    // As with a network error, the id printed is the one from before this timeout.
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
              "CTWLive::OnRequestTimeout-- func_id: %d, m_errorID: %d\n", functionId, m_errorID);
    m_errorID = kTimeoutErrorId;
    failed(functionId);
}

void TWLiveTWSocialLib::OnRequestFailure(int functionId, int errorId) {
    // Assigned before the log here, since the reported id is printed from the parameter.
    m_errorID = errorId;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
              "TWLiveTWSocialLib::OnRequestFailure-- func_id: %d, errorid: %d\n", functionId, errorId);
    failed(functionId);
}

// A failure goes only to the community request that sent the function (for a network error, which
// names none, the current community request); while unconfigured it is a configuration failure.
void TWLiveTWSocialLib::failed(int functionId) {
    m_avatarDeadline = 0;
    const std::string text = getErrorString(m_errorID);
    // Tested before the keep-alive exception below, so until configuration is done a failure of
    // any function is reported as a new init-error request. With error 41 its text ends in
    // "Because: Timeout."
    if (!m_configured) {
        snsInterface().addErrorRequest(CLIENT_SNS_TWLIVE, SNS_REQUEST_TYPE_INIT_ERROR,
                                       kConfigFailedPrefix + text);
        return;
    }
    // Failures of these two functions end no request; they leave only the log line and m_errorID.
    if (functionId == TWXPlayerLogin::FUNCTION_KEEP_ALIVE ||
        functionId == TWXPlayerUser::FUNCTION_ADD_APPLE_USER_INFO)
        return;
    SNSRequestState* request = nullptr;
    if (functionId == kNoFunction) {
        request = snsInterface().getCurrentRequest();
        // Applies the same conditions as sentFor(): the request must belong to this network and
        // must not have finished.
        if (request && (request->m_sns != CLIENT_SNS_TWLIVE || request->isFinished())) request = nullptr;
    } else {
        // The type is not checked here: a failure ends whichever request is recorded for the
        // function, whatever it asked for.
        request = sentFor(functionId);
    }
    // Error 49, for instance, arrives as "TWLiveTWSocialLib:ERROR: Invalid username or password."
    if (request) request->fail(kErrorPrefix + text);
}
