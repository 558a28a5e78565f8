#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

#include <optional>
#include <string>

// Facebook: each request's arguments handed to the FacebookiOSTWSocialLib bridge, whose callbacks
// finish the request; log-out, the app id and the refusals finish at once.
class FacebookSNSWrapper : public SNSWrapperBase {
public:
    void init() override;
    void getUid(SNSRequestState& request) override;
    void getFriends(SNSRequestState& request) override;
    void getFriendsInGame(SNSRequestState& request) override;
    void getFriendsWithStatus(SNSRequestState& request) override { getFriends(request); }
    void hasPermission(SNSRequestState& request) override { requestNotSupported(request); }
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override { getUserData(request); }
    void getName(SNSRequestState& request) override { getUid(request); }
    void getAvatar(SNSRequestState& request) override;
    void getAppId(SNSRequestState& request) override;
    void getPlatformFriends(SNSRequestState& request) override { getFriends(request); }
    void like(SNSRequestState& request) override;
    void likeObject(SNSRequestState& request) override;
    void likeApplicationObject(SNSRequestState& request) override { likeObject(request); }
    void postReviewApplication(SNSRequestState& request) override;
    void postMessageToWall(SNSRequestState& request) override;
    void postMessageToWallWithoutDialog(SNSRequestState& request) override;
    void postMessageToFriendsWall(SNSRequestState& request) override;
    void postMessageToFriendsWallWithoutDialog(SNSRequestState& request) override;
    void sendGameRequestToFriends(SNSRequestState& request) override;
    void login(SNSRequestState& request) override;
    void logout(SNSRequestState& request) override;
    void retrievePassword(SNSRequestState& request) override { requestNotSupported(request); }
    bool isLoggedIn() override;
    void onResume() override;
    bool handleOpenUrl(const std::string& url) override;

    // The session's token, none when it holds none.
    static std::optional<std::string> getAccessToken();

private:
    void readPost(SNSRequestState& request);
    void readFriendsPost(SNSRequestState& request);
};
