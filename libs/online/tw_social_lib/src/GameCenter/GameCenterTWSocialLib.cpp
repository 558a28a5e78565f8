/*
 * Runs the Game Center operations and finishes the requests that started them. Uid and name are
 * answered at once from the local player; authentication, friends and player records go to GameKit
 * with a completion that carries just the request id. That completion hops to the main run loop,
 * where the bridge current at that time looks the request up again and writes its result or error.
 * Nothing keeps a request pointer across the wait, so a request that has left the queue meanwhile
 * is simply skipped.
 */
#include "online/tw_social_lib/src/GameCenter/GameCenterTWSocialLib.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "platform/app/RunLoop.h"
#include "platform/gamekit/GameKit.h"
#include "twf/log/Log.h"

#include <memory>

namespace {

constexpr char kPlayerNotAuthenticated[] =
    "GameCenterTWSocialLib:onAuthenticateHandler: ERROR: Player wasn't authenticated!";
constexpr char kErrorMessageKey[] = "error_msg";

// Sole owner of the bridge. Resetting it destroys the previous object, so a pointer from
// instance() or create() must not be kept across another create().
std::unique_ptr<GameCenterTWSocialLib>& gameCenterInstance() {
    static std::unique_ptr<GameCenterTWSocialLib> current;
    return current;
}

platform::GameKitLocalPlayer& localPlayer() {
    return platform::GameKitLocalPlayer::localPlayer();
}

// The request that `requestId` started, when it is still queued and of one of the two kinds.
SNSRequestState* startedRequest(uint64_t requestId, SNSRequestTypeEnum kind, SNSRequestTypeEnum otherKind) {
    if (requestId == 0) return nullptr;
    SNSRequestState* request =
        socialLib::CSingleton<ClientSNSInterface>::getInstance()->findRequest(requestId);
    // The type is checked as well as the id, so an answer cannot land in a request of another
    // kind: a friends answer whose id belongs to a name request yields null. Callers that accept a
    // single kind pass it twice.
    if (!request || request->m_sns != CLIENT_SNS_GAME_CENTER) return nullptr;
    return request->m_requestType == kind || request->m_requestType == otherKind ? request : nullptr;
}

// Fails the request with the description, followed by the detail if GameKit supplied one: "Denied"
// with the detail "try later" becomes "Denied try later".
void recordError(SNSRequestState& request, const platform::GameKitError& error) {
    std::string message = error.localizedDescription;
    auto detail = error.userInfo.find(kErrorMessageKey);
    if (detail != error.userInfo.end()) message += " " + detail->second;
    request.fail(message);
}

// GameKit answers on a thread of its own; the answer is acted on in the main run loop's turn, by the
// bridge of that moment.
void onMainThread(std::function<void(GameCenterTWSocialLib&)> handler) {
    // The bridge is looked up when the handler runs, not when it is queued: one replaced in
    // between is never touched, and with none left the answer is dropped.
    platform::RunLoop::main().performOnMainThread([handler = std::move(handler)] {
        if (GameCenterTWSocialLib* current = GameCenterTWSocialLib::instance()) handler(*current);
    });
}

} // namespace

GameCenterTWSocialLib* GameCenterTWSocialLib::instance() {
    return gameCenterInstance().get();
}

GameCenterTWSocialLib* GameCenterTWSocialLib::create() {
    platform::RunLoop::main(); // the loop belongs to this thread, not to GameKit's
    // The new bridge is in place before authentication starts, since the completion reaches it
    // through instance().
    gameCenterInstance().reset(new GameCenterTWSocialLib);
    gameCenterInstance()->authenticateLocalPlayer(0);
    return gameCenterInstance().get();
}

void GameCenterTWSocialLib::authenticateLocalPlayer(uint64_t requestId) {
    localPlayer().authenticateWithCompletionHandler(
        [requestId](const std::optional<platform::GameKitError>& error) {
            // Id and error are captured by value because the handler runs after this callback has
            // returned, when the error reference may no longer be valid.
            onMainThread([requestId, error](GameCenterTWSocialLib& self) {
                self.onAuthenticateHandler(requestId, error);
            });
        });
}

void GameCenterTWSocialLib::gameCenterTWSocialLib_getUid(uint64_t requestId) {
    // Answered from the local player without waiting, so the request is finished before this
    // returns. The sign-in check is left to the wrapper.
    if (SNSRequestState* request = startedRequest(requestId, SNS_REQUEST_TYPE_UID, SNS_REQUEST_TYPE_UID)) {
        request->m_stringResult = localPlayer().playerID();
        request->succeed();
    }
}

void GameCenterTWSocialLib::gameCenterTWSocialLib_getName(uint64_t requestId) {
    if (SNSRequestState* request = startedRequest(requestId, SNS_REQUEST_TYPE_NAME, SNS_REQUEST_TYPE_NAME)) {
        request->m_stringResult = localPlayer().alias();
        request->succeed();
    }
}

bool GameCenterTWSocialLib::gameCenterTWSocialLib_isLoggedIn() const {
    return localPlayer().isAuthenticated();
}

void GameCenterTWSocialLib::gameCenterTWSocialLib_getFriends(uint64_t requestId) {
    // Returns without finishing the request; the wrapper's checkLoggedIn has already failed it in
    // that case, and a new caller needs the same check.
    if (!localPlayer().isAuthenticated()) return;
    localPlayer().loadFriendsWithCompletionHandler(
        [requestId](const std::optional<std::vector<std::string>>& friendIds,
                    const std::optional<platform::GameKitError>& error) {
            onMainThread([requestId, friendIds, error](GameCenterTWSocialLib& self) {
                self.onGetFriendsDataLoad(requestId, friendIds, error);
            });
        });
}

void GameCenterTWSocialLib::gameCenterTWSocialLib_getUserData(uint64_t requestId,
                                                              const std::vector<std::string>& ids) {
    platform::loadPlayersForIdentifiers(
        ids, [requestId](const std::optional<std::vector<platform::GameKitPlayer>>& players,
                         const std::optional<platform::GameKitError>& error) {
            onMainThread([requestId, players, error](GameCenterTWSocialLib& self) {
                self.onGetUserDataLoad(requestId, players, error);
            });
        });
}

void GameCenterTWSocialLib::onAuthenticateHandler(uint64_t requestId,
                                                  const std::optional<platform::GameKitError>& error) {
    twf::log(twf::kStandardError, twf::LogSeverity::Info, "GameCenterTWSocialLib::onAuthenticateHandler!\n");
    if (error)
        twf::logf(twf::kStandardError, twf::LogSeverity::Warning,
                  "GameCenterTWSocialLib.onAuthenticateHandler:ERROR: %s\n",
                  error->localizedDescription.c_str());
    SNSRequestState* request = startedRequest(requestId, SNS_REQUEST_TYPE_LOGIN, SNS_REQUEST_TYPE_LOGIN);
    if (!request) return;
    if (error) recordError(*request, *error);
    // The player's state, not the error, decides the final call. An answer without an error still
    // fails the request if nobody is signed in.
    if (localPlayer().isAuthenticated())
        request->succeed();
    else
        request->fail(kPlayerNotAuthenticated);
}

void GameCenterTWSocialLib::onGetFriendsDataLoad(uint64_t requestId,
                                                 const std::optional<std::vector<std::string>>& friendIds,
                                                 const std::optional<platform::GameKitError>& error) {
    SNSRequestState* request =
        startedRequest(requestId, SNS_REQUEST_TYPE_FRIENDS, SNS_REQUEST_TYPE_PLATFORM_FRIENDS);
    if (!request) return;
    if (error) recordError(*request, *error);
    // An error with nothing delivered is a failure, not an empty list.
    if (error && !friendIds) return;
    std::vector<std::string> kept;
    // With neither ids nor an error this block is skipped and the request succeeds with an empty
    // list. An error that comes with ids does not stop the delivery of those ids.
    if (friendIds) {
        std::string listed;
        for (const std::string& id : *friendIds)
            listed += (listed.empty() ? "" : ", ") + id;
        twf::logf(twf::kStandardError, twf::LogSeverity::Info, "GameCenter friends (%s)\n", listed.c_str());
        SNSFriendFilter filter;
        // The filter is read from the request's own arguments; if that fails, no result is
        // written. With friends A, B and C and a filter that keeps A and C, the result is A, C in
        // GameKit's order.
        if (!request->readArguments([&] { filter = SNSFriendFilter::read(*request); })) return;
        for (const std::string& id : *friendIds)
            if (filter.keeps(id)) kept.push_back(id);
    }
    request->m_stringListResult = kept;
    request->succeed();
}

void GameCenterTWSocialLib::onGetUserDataLoad(
    uint64_t requestId, const std::optional<std::vector<platform::GameKitPlayer>>& players,
    const std::optional<platform::GameKitError>& error) {
    SNSRequestState* request =
        startedRequest(requestId, SNS_REQUEST_TYPE_USER_DATA, SNS_REQUEST_TYPE_USER_NAMES);
    if (!request) return;
    if (error) recordError(*request, *error);
    if (error && !players) return;
    // Both kinds of request arrive here from the same GameKit call. A names request gets a map
    // from id to alias, the other gets full records, and just the container being filled is
    // cleared first.
    const bool names = request->m_requestType == SNS_REQUEST_TYPE_USER_NAMES;
    if (names)
        request->m_stringMapResult.clear();
    else
        request->m_userDataResult.clear();
    // Absent players count as an empty list, so an answer without players or error succeeds with
    // an empty result.
    for (const platform::GameKitPlayer& player : players.value_or(std::vector<platform::GameKitPlayer>{})) {
        if (names) {
            request->m_stringMapResult.emplace(player.playerID, player.alias);
            continue;
        }
        // Field values are text, hence "true" or "false" for the friend flag. The picture stream
        // is left empty, as no picture is loaded here.
        const SNSUserData::Fields fields = {{"id", player.playerID},
                                            {"name", player.alias},
                                            {"isFriend", player.isFriend ? "true" : "false"}};
        request->m_userDataResult.emplace(player.playerID, SNSUserData(fields, CDynamicMemoryStream()));
    }
    request->succeed();
}
