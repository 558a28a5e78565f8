/*
 * Translates social requests into calls on the one shared TWLiveTWSocialLib. A request is checked
 * for a loaded configuration and, where the operation needs it, a logged-in user; a failed check
 * finishes the request with an error and the adapter is not called. Arguments are taken from the
 * request one after another, so the order of the read calls is the order in which the caller must
 * have written them. Answers come later through the adapter, which update() drives, except where a
 * request is finished on the spot.
 */
#include "online/tw_social_lib/src/TWLive/TWLiveSNSWrapper.h"

#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"
#include "online/tw_social_lib/CSingleton.h"
#include "online/tw_social_lib/src/SNSArguments.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"

#include <cstdlib>

namespace {

constexpr char kNotConfigured[] = "TWLiveSNSWrapper ERROR: Server wasn't ever configed successfully!\n";
constexpr char kNoUser[] = "TWLiveSNSWrapper ERROR: No user is currently logged in!\n";
constexpr char kOneUserData[] =
    "TWLiveSNSWrapper ERROR: TWLive getUserData only supports one user at a time, if you "
    "want multiple requests queue them yourself!\n";
constexpr char kOneRecipient[] =
    "TWLiveSNSWrapper ERROR: TWLive sendMessageTo only supports one user at a time, if "
    "you want multiple requests queue them yourself!\n";
// The caller's kind 1 marks an invitation and is sent as 8; other kinds are sent as 2.
constexpr int kInvitationKind = 1;
constexpr int kPlayerInvitationKind = 8;
constexpr int kPlayerMessageKind = 2;
constexpr int kDecimal = 10;

TWLiveTWSocialLib& adapter() {
    return *socialLib::CSingleton<TWLiveTWSocialLib>::getInstance();
}

} // namespace

void TWLiveSNSWrapper::init() {
    // A configuration loaded before (from the cache, or by the portal) counts: no answer will come.
    if (TWXPlayerSereverConfig::IsConfigured()) {
        adapter().setConfigured();
        return;
    }
    adapter().sendServerConfig();
}

bool TWLiveSNSWrapper::isLoggedIn() {
    return adapter().isLoggedIn();
}

void TWLiveSNSWrapper::update() {
    adapter().update();
}

// Callers test this before loggedIn and stop at the first failure, so a request is failed with one
// message only.
bool TWLiveSNSWrapper::configured(SNSRequestState& request) {
    if (adapter().isServerConfiged()) return true;
    request.fail(kNotConfigured);
    return false;
}

bool TWLiveSNSWrapper::loggedIn(SNSRequestState& request) {
    if (isLoggedIn()) return true;
    request.fail(kNoUser);
    return false;
}

void TWLiveSNSWrapper::getUid(SNSRequestState& request) {
    // Needs no round trip: the adapter fills in the login's user name and finishes the request at
    // once.
    if (configured(request) && loggedIn(request)) adapter().fillNameRequest();
}

void TWLiveSNSWrapper::getFriends(SNSRequestState& request) {
    if (configured(request) && loggedIn(request)) adapter().getFriends();
}

void TWLiveSNSWrapper::addFriend(SNSRequestState& request) {
    if (!configured(request) || !loggedIn(request)) return;
    // The parameter count stands before the arguments and has to be consumed first.
    request.readParamCount();
    const std::string name = readTextArgument(request);
    adapter().addFriend(name);
}

// Only the number of ids is checked here, not the configuration or the user. An empty list fails
// in the same way as one with several ids.
void TWLiveSNSWrapper::getUserData(SNSRequestState& request) {
    const std::vector<std::string> ids = readIdListArgument(request);
    if (ids.size() != 1) {
        request.fail(kOneUserData);
        return;
    }
    adapter().getUserData(ids.front());
}

// On this network an id serves as its own name, so the answer is made locally: "ann" maps to
// "ann". Duplicate ids fall together in the map, and an empty list succeeds with an empty map.
void TWLiveSNSWrapper::getUserNames(SNSRequestState& request) {
    const std::vector<std::string> ids = readIdListArgument(request);
    request.m_stringMapResult.clear();
    for (const std::string& id : ids)
        request.m_stringMapResult[id] = id;
    request.succeed();
}

void TWLiveSNSWrapper::getUserInfo(SNSRequestState& request) {
    if (configured(request) && loggedIn(request)) adapter().getUserInfo();
}

void TWLiveSNSWrapper::getAvatar(SNSRequestState& request) {
    if (configured(request) && loggedIn(request)) adapter().getAvatar();
}

void TWLiveSNSWrapper::getPlatformFriends(SNSRequestState& request) {
    if (!configured(request) || !loggedIn(request)) return;
    // Runs before the adapter is asked, while the request is still the one being prepared.
    SNSFriendFilter::writeAllFriends(request);
    adapter().getFriends();
}

void TWLiveSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& request) {
    if (!configured(request) || !loggedIn(request)) return;
    request.readParamCount();
    adapter().postToWall(readTextArgument(request));
}

void TWLiveSNSWrapper::login(SNSRequestState& request) {
    if (configured(request)) adapter().login();
}

void TWLiveSNSWrapper::logout(SNSRequestState& request) {
    // No user check is made here, because requestLogout itself fails the request when nobody is
    // logged in.
    if (configured(request)) adapter().requestLogout();
}

void TWLiveSNSWrapper::retrievePassword(SNSRequestState& request) {
    if (configured(request)) adapter().retrievePassword();
}

// Reads text, recipients, title, HTML flag and kind in that order, and only then checks them. The
// list is preceded by its own type, which readParamType consumes before readStringListParam.
void TWLiveSNSWrapper::sendMessageTo(SNSRequestState& request) {
    request.readParamCount();
    const std::string text = readTextArgument(request);
    request.readParamType();
    const std::vector<std::string> recipients = request.readStringListParam();
    const std::string title = readTextArgument(request);
    // The call must stay although its value is dropped; without it the kind would be read from the
    // flag's place.
    readBoolArgument(request); // the HTML flag means nothing here
    const int kind = readIntArgument(request);
    if (recipients.size() != 1) {
        request.fail(kOneRecipient);
        return;
    }
    if (!configured(request) || !loggedIn(request)) return;
    adapter().sendMessage(recipients.front(),
                          kind == kInvitationKind ? kPlayerInvitationKind : kPlayerMessageKind, title, text);
}

void TWLiveSNSWrapper::gotAchievement(SNSRequestState& request) {
    request.readParamCount();
    const int trophy = readIntArgument(request);
    // A logged-in user is not required: the adapter notifies the portal in any case and decides
    // itself whether an award can be sent.
    if (configured(request)) adapter().notifyTrophy(trophy);
}

// Leaderboard ids arrive as text. strtol gives 0 both for "0" and for text without a number, so a
// zero is accepted only when the text is exactly "0": "17" gives 17, while "abc" fails the
// request.
bool TWLiveSNSWrapper::leaderboardId(SNSRequestState& request, int& id) {
    const std::string text = readTextArgument(request);
    id = static_cast<int>(std::strtol(text.c_str(), nullptr, kDecimal));
    if (id != 0 || text == "0") return true;
    requestParamConversionFailed(request);
    return false;
}

void TWLiveSNSWrapper::getLeaderboardRankings(SNSRequestState& request) {
    request.readParamCount();
    int id = 0;
    // The request has already been failed by leaderboardId, so returning is enough.
    if (!leaderboardId(request, id)) return;
    const int first = readIntArgument(request);
    const int count = readIntArgument(request);
    const int third = readIntArgument(request);
    readIntArgument(request); // not used by this network
    const bool flag = readBoolArgument(request);
    // The user is not checked here; the adapter fails the request when it has no login component.
    if (configured(request)) adapter().getLeaderboardRankings(id, first, count, third, flag);
}

void TWLiveSNSWrapper::postLeaderboardScore(SNSRequestState& request) {
    request.readParamCount();
    int id = 0;
    if (!leaderboardId(request, id)) return;
    const int score = readIntArgument(request);
    if (configured(request)) adapter().postLeaderboardScore(id, score);
}

void TWLiveSNSWrapper::getUserLeaderboardRank(SNSRequestState& request) {
    if (configured(request)) adapter().getCurrentPlayerLeaderboardRank();
}

void TWLiveSNSWrapper::getUserLeaderboardScore(SNSRequestState& request) {
    if (configured(request)) adapter().getCurrentPlayerLeaderboardScore();
}
