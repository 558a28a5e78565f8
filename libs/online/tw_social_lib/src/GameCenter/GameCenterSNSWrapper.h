#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

// Game Center: log-in, the player's id and alias, the friend list and the records of given players,
// through the GameCenterTWSocialLib bridge.
class GameCenterSNSWrapper : public SNSWrapperBase {
public:
    void init() override;
    void getUid(SNSRequestState& request) override;
    void getFriends(SNSRequestState& request) override;
    void hasPermission(SNSRequestState& request) override { requestNotSupported(request); }
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override { getUserData(request); }
    void getName(SNSRequestState& request) override;
    void getAvatar(SNSRequestState& request) override { requestNotSupported(request); }
    void getAppId(SNSRequestState& request) override { requestNotSupported(request); }
    void getPlatformFriends(SNSRequestState& request) override;
    void like(SNSRequestState& request) override { requestNotSupported(request); }
    void likeObject(SNSRequestState& request) override { requestNotSupported(request); }
    void postMessageToWall(SNSRequestState& request) override { requestNotSupported(request); }
    void login(SNSRequestState& request) override;
    void logout(SNSRequestState& request) override { requestNotSupported(request); }
    void retrievePassword(SNSRequestState& request) override { requestNotSupported(request); }
    void gotAchievement(SNSRequestState& request) override;
    bool isLoggedIn() override;

private:
    // False, with the request failed, while the player is not signed in.
    bool checkLoggedIn(SNSRequestState& request);
};
