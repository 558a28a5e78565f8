#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

// The test network: every request it supports is answered at once from fixed data.
class TestSNSWrapper : public SNSWrapperBase {
public:
    void init() override;
    void getUid(SNSRequestState& request) override;
    void getFriends(SNSRequestState& request) override;
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override;
    void getName(SNSRequestState& request) override;
    void getAvatar(SNSRequestState& request) override;
    void getAppId(SNSRequestState& request) override;
    void getPlatformFriends(SNSRequestState& request) override;
    void like(SNSRequestState& request) override { request.succeed(); }
    void likeObject(SNSRequestState& request) override { request.succeed(); }
    void postMessageToWall(SNSRequestState& request) override { request.succeed(); }
    void login(SNSRequestState& request) override { request.succeed(); }
    void logout(SNSRequestState& request) override { request.succeed(); }
    void retrievePassword(SNSRequestState& request) override { requestNotSupported(request); }
    bool isLoggedIn() override { return true; }
};
