#pragma once

#include <string>

namespace platform {

// The third-party ad clients that the game starts in stages: an offer-wall and display-ad client, an
// analytics client that also shows video ads, and a rewarded-video client. No ad service answers on
// this machine: each client keeps what it was given and logs that it started (never its keys).
// `delegate` is whoever the client reports its video ads to.
void offerWallConnect(const std::string& appId, const std::string& secretKey);
void offerWallStartVideoAds(const void* delegate);
void offerWallSetVideoCacheCount(int count);
void analyticsEnableVideoAds(const void* delegate);
void analyticsStartSession(const std::string& apiKey);
void rewardedVideoInit(const void* delegate);

struct AdClientsState {
    bool offerWallConnected = false;
    std::string offerWallAppId;
    std::string offerWallSecretKey;
    const void* offerWallVideoDelegate = nullptr;
    int offerWallVideoCacheCount = 0;
    const void* analyticsVideoDelegate = nullptr;
    bool analyticsSessionStarted = false;
    std::string analyticsApiKey;
    const void* rewardedVideoDelegate = nullptr;
};
const AdClientsState& adClients();
void resetAdClients(); // for tests

} // namespace platform
