/*
 * Translates queued social requests into calls on the Game Center bridge, handing over the
 * request's id so that the answer can find the request again later. Uid, name and friend requests
 * first pass a sign-in check that fails them on the spot, while log-in and user data go straight
 * through. Arguments are read from the request here, except the friend filter, which the bridge
 * reads once the friends have arrived.
 */
#include "online/tw_social_lib/src/GameCenter/GameCenterSNSWrapper.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/GameCenter/GameCenterTWSocialLib.h"
#include "online/tw_social_lib/src/SNSAvailability.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "platform/device/Device.h"
#include "platform/gamekit/GameKit.h"

namespace {

constexpr char kNotAuthenticated[] = "GameCenterSNSWrapper ERROR: Player is not authenticated!\n";
constexpr char kFirstGameCenterSystem[] = "4.1";

// Making the bridge also starts an authentication, so even a plain isLoggedIn call can trigger one
// when no bridge exists yet.
GameCenterTWSocialLib& gameCenterLib() {
    GameCenterTWSocialLib* current = GameCenterTWSocialLib::instance();
    return current ? *current : *GameCenterTWSocialLib::create();
}

} // namespace

bool isGameCenterAvailable() {
    return platform::isGameKitPresent() &&
           platform::compareVersions(platform::deviceFacts().systemVersion, kFirstGameCenterSystem) >= 0;
}

void GameCenterSNSWrapper::init() {
    // Replaces a bridge that already exists. The network is marked initialized without waiting for
    // the authentication started here, so isLoggedIn can still be false afterwards.
    GameCenterTWSocialLib::create();
    socialLib::CSingleton<ClientSNSInterface>::getInstance()->setSNSInitialized(CLIENT_SNS_GAME_CENTER);
}

bool GameCenterSNSWrapper::isLoggedIn() {
    return gameCenterLib().gameCenterTWSocialLib_isLoggedIn();
}

bool GameCenterSNSWrapper::checkLoggedIn(SNSRequestState& request) {
    if (isLoggedIn()) return true;
    request.fail(kNotAuthenticated);
    return false;
}

void GameCenterSNSWrapper::getUid(SNSRequestState& request) {
    if (checkLoggedIn(request)) gameCenterLib().gameCenterTWSocialLib_getUid(request.m_requestId);
}

void GameCenterSNSWrapper::getName(SNSRequestState& request) {
    if (checkLoggedIn(request)) gameCenterLib().gameCenterTWSocialLib_getName(request.m_requestId);
}

void GameCenterSNSWrapper::getFriends(SNSRequestState& request) {
    if (checkLoggedIn(request)) gameCenterLib().gameCenterTWSocialLib_getFriends(request.m_requestId);
}

void GameCenterSNSWrapper::getPlatformFriends(SNSRequestState& request) {
    // Must come before getFriends: the bridge's onGetFriendsDataLoad reads a filter from the
    // request for both kinds of friend request.
    SNSFriendFilter::writeAllFriends(request);
    getFriends(request);
}

// No log-in check: GameKit is asked even before the player signed in.
void GameCenterSNSWrapper::getUserData(SNSRequestState& request) {
    // Count and type precede the list among the arguments; their values are not needed, but they
    // are read first to keep the order.
    request.readParamCount();
    request.readParamType();
    gameCenterLib().gameCenterTWSocialLib_getUserData(request.m_requestId, request.readStringListParam());
}

void GameCenterSNSWrapper::login(SNSRequestState& request) {
    gameCenterLib().authenticateLocalPlayer(request.m_requestId);
}

void GameCenterSNSWrapper::gotAchievement(SNSRequestState& request) {
    request.readParamCount();
    request.readParamType();
    gameCenterLib().gameCenterTWSocialLib_gotAchievement(request.readIntParam());
}
