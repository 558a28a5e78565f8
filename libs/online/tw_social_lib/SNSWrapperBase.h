#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <string>

// What one social network does for the facade: one operation per kind of request, each serving the
// request it is given, and the calls without a request (set-up, the log-in test, the per-frame step,
// the return to the foreground and opened URLs). What a network lacks answers with an empty success
// or the shared refusal.
class SNSWrapperBase {
public:
    SNSWrapperBase() = default;
    virtual ~SNSWrapperBase() = default;

    virtual void init() = 0;
    virtual void getUid(SNSRequestState& request) = 0;
    virtual void getFriends(SNSRequestState& request) = 0;
    virtual void getFriendsInGame(SNSRequestState& request) { answerEmptyList(request); }
    virtual void getFriendsWithStatus(SNSRequestState& request) { requestNotSupported(request); }
    virtual void addFriend(SNSRequestState& request) { requestNotSupported(request); }
    virtual void hasPermission(SNSRequestState& request);
    virtual void getUserData(SNSRequestState& request) = 0;
    virtual void getUserNames(SNSRequestState& request) = 0;
    virtual void getName(SNSRequestState& request) { answerEmptyText(request); }
    virtual void getUserInfo(SNSRequestState& request) { requestNotSupported(request); }
    virtual void getAvatar(SNSRequestState& request) { answerEmptyText(request); }
    virtual void getAppId(SNSRequestState& request) { answerEmptyText(request); }
    virtual void getPlatformFriends(SNSRequestState& request) { answerEmptyList(request); }
    virtual void like(SNSRequestState& request) = 0;
    virtual void likeObject(SNSRequestState& request) = 0;
    virtual void likeApplicationObject(SNSRequestState& request) { requestNotSupported(request); }
    virtual void postReviewApplication(SNSRequestState& request) { requestNotSupported(request); }
    virtual void postMessageToWall(SNSRequestState& request) = 0;
    virtual void postMessageToWallWithoutDialog(SNSRequestState& request) { requestNotSupported(request); }
    virtual void postMessageToFriendsWall(SNSRequestState& request) { requestNotSupported(request); }
    virtual void postMessageToFriendsWallWithoutDialog(SNSRequestState& request) {
        requestNotSupported(request);
    }
    virtual void sendGameRequestToFriends(SNSRequestState& request) { requestNotSupported(request); }
    virtual void login(SNSRequestState& request) = 0;
    virtual void logout(SNSRequestState& request) = 0;
    virtual void retrievePassword(SNSRequestState& request) = 0;
    virtual void sendMessageTo(SNSRequestState& request) { requestNotSupported(request); }
    virtual void gotAchievement(SNSRequestState& request) { requestNotSupported(request); }
    virtual void getLeaderboardRankings(SNSRequestState& request) { requestNotSupported(request); }
    virtual void postLeaderboardScore(SNSRequestState& request) { requestNotSupported(request); }
    virtual void getUserLeaderboardRank(SNSRequestState& request) { requestNotSupported(request); }
    virtual void getUserLeaderboardScore(SNSRequestState& request) { requestNotSupported(request); }
    virtual bool isLoggedIn() { return false; }
    virtual void update() {}
    virtual void onResume() {}
    virtual bool handleOpenUrl(const std::string&) { return false; }

    // The handler of requests that are made already failed.
    void doNothing(SNSRequestState&) {}

    // The shared refusals: the request fails with a message naming its network and kind.
    static void requestNotSupported(SNSRequestState& request);
    static void requestNotLoggedIn(SNSRequestState& request);
    static void requestParamConversionFailed(SNSRequestState& request);
    static void requestIsHtmlNotSupported(SNSRequestState& request);
    static void requestSNSUnavailable(SNSRequestState& request);

private:
    static void answerEmptyText(SNSRequestState& request);
    static void answerEmptyList(SNSRequestState& request);
};
