#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

#include <string>

// The Twitter settings "snsConfig.xml" hands over. The consumer key and secret of the settings
// FABLEMOOR_TWITTER_CONSUMER_KEY and FABLEMOOR_TWITTER_CONSUMER_SECRET win over the file's when set.
void setTwitterConsumerKey(const std::string& key);
void setTwitterConsumerSecret(const std::string& secret);
void setTwitterApiKey(const std::string& key);
std::string twitterConsumerKey();
std::string twitterConsumerSecret();

// Twitter: the arguments checked and handed to the TwitteriOSTWSocialLib bridge, whose notifications
// finish the request; the wrapper finishes only what it refuses.
class TwitterSNSWrapper : public SNSWrapperBase {
public:
    static constexpr size_t kMaxUserIds = 100;

    void init() override;
    void getUid(SNSRequestState& request) override;
    void getFriends(SNSRequestState& request) override;
    void hasPermission(SNSRequestState& request) override { requestNotSupported(request); }
    void getUserData(SNSRequestState& request) override;
    void getUserNames(SNSRequestState& request) override;
    void getName(SNSRequestState& request) override { getUid(request); }
    void getAvatar(SNSRequestState& request) override { getUid(request); }
    void getAppId(SNSRequestState& request) override { requestNotSupported(request); }
    void getPlatformFriends(SNSRequestState& request) override { getFriends(request); }
    void like(SNSRequestState& request) override;
    void likeObject(SNSRequestState& request) override;
    void postMessageToWall(SNSRequestState& request) override;
    void postMessageToWallWithoutDialog(SNSRequestState& request) override { postMessageToWall(request); }
    void login(SNSRequestState& request) override;
    void logout(SNSRequestState& request) override;
    void retrievePassword(SNSRequestState& request) override { requestNotSupported(request); }
    bool isLoggedIn() override;
};
