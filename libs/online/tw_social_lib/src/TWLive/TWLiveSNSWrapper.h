/*
 * Declares the community network's implementation of the common SNS interface, through which
 * requests arrive as SNSRequestState objects. Supported operations pass on to the adapter, while
 * those this network lacks end at once through requestNotSupported. The class holds no data of its
 * own: login and configuration state live in the adapter.
 */
#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

class TWLiveTWSocialLib;

// The community service: arguments checked and read, then the TWLiveTWSocialLib adapter's operation,
// whose answer finishes the request. Most operations first need the configured service and a user.
class TWLiveSNSWrapper : public SNSWrapperBase {
public:
    void init() override;
    void getUid(SNSRequestState& request) override;
    void getFriends(SNSRequestState& request) override;
    // Status is not asked for separately; the request takes the same path as a plain friend list.
    void getFriendsWithStatus(SNSRequestState& request) override { getFriends(request); }
    void addFriend(SNSRequestState& request) override;
    void hasPermission(SNSRequestState& request) override { requestNotSupported(request); }
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override;
    // Name and uid are the same string here, and fillNameRequest accepts both request types.
    void getName(SNSRequestState& request) override { getUid(request); }
    void getUserInfo(SNSRequestState& request) override;
    void getAvatar(SNSRequestState& request) override;
    void getAppId(SNSRequestState& request) override { requestNotSupported(request); }
    void getPlatformFriends(SNSRequestState& request) override;
    void like(SNSRequestState& request) override { requestNotSupported(request); }
    void likeObject(SNSRequestState& request) override { requestNotSupported(request); }
    void postMessageToWall(SNSRequestState& request) override { requestNotSupported(request); }
    void postMessageToWallWithoutDialog(SNSRequestState& request) override;
    void login(SNSRequestState& request) override;
    void logout(SNSRequestState& request) override;
    void retrievePassword(SNSRequestState& request) override;
    void sendMessageTo(SNSRequestState& request) override;
    void gotAchievement(SNSRequestState& request) override;
    void getLeaderboardRankings(SNSRequestState& request) override;
    void postLeaderboardScore(SNSRequestState& request) override;
    void getUserLeaderboardRank(SNSRequestState& request) override;
    void getUserLeaderboardScore(SNSRequestState& request) override;
    bool isLoggedIn() override;
    void update() override;

private:
    // False, with the request failed, when the check does not hold.
    static bool configured(SNSRequestState& request);
    // Not static, unlike its neighbours, because it calls the virtual isLoggedIn.
    bool loggedIn(SNSRequestState& request);
    // Reads the next text argument into id. False means that the request has been failed and id
    // must not be used.
    static bool leaderboardId(SNSRequestState& request, int& id);
};
