#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

class PhonebookTWSocialLib;

// What the two address-book networks share: no account (always logged in, every request that needs a
// user refused), friends and user records from the bridge's index. Sending differs per network.
class PhonebookSNSWrapper : public SNSWrapperBase {
public:
    void getUid(SNSRequestState& request) override { requestNotSupported(request); }
    void getFriends(SNSRequestState& request) override;
    void hasPermission(SNSRequestState& request) override { requestNotSupported(request); }
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override;
    void getName(SNSRequestState& request) override { requestNotSupported(request); }
    void getAvatar(SNSRequestState& request) override { requestNotSupported(request); }
    void getAppId(SNSRequestState& request) override { requestNotSupported(request); }
    void getPlatformFriends(SNSRequestState& request) override { getFriends(request); }
    void like(SNSRequestState& request) override { requestNotSupported(request); }
    void likeObject(SNSRequestState& request) override { requestNotSupported(request); }
    void postMessageToWall(SNSRequestState& request) override { requestNotSupported(request); }
    void postMessageToWallWithoutDialog(SNSRequestState& request) override { requestNotSupported(request); }
    void login(SNSRequestState& request) override { requestNotSupported(request); }
    void logout(SNSRequestState& request) override { requestNotSupported(request); }
    void retrievePassword(SNSRequestState& request) override { requestNotSupported(request); }
    bool isLoggedIn() override { return true; }

protected:
    // The network's bridge; null before init.
    virtual PhonebookTWSocialLib* bridge() const = 0;
    // The id list of a user-name or user-data request.
    static std::vector<std::string> readIds(SNSRequestState& request);
    // Reads the message arguments into the bridge, remembers the request and shows the composer in the
    // main run loop's turn; the request stays running until the composer ends.
    struct MessageArguments {
        std::string body;
        std::vector<std::string> recipients;
        std::string subject;
        bool isHtml = false;
    };
    static MessageArguments readMessage(SNSRequestState& request);
    void startSending(SNSRequestState& request, std::string body, std::vector<std::string> recipients);
};
