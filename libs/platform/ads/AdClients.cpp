#include "platform/ads/AdClients.h"

#include "platform/device/Device.h"

namespace platform {
namespace {

AdClientsState& state() {
    static AdClientsState clients;
    return clients;
}

} // namespace

void offerWallConnect(const std::string& appId, const std::string& secretKey) {
    state().offerWallConnected = true;
    state().offerWallAppId = appId;
    state().offerWallSecretKey = secretKey;
    log("Offer wall: connecting (application id %s)\n", appId.empty() ? "not set" : "set");
}

void offerWallStartVideoAds(const void* delegate) {
    state().offerWallVideoDelegate = delegate;
    log("Offer wall: video ads started\n");
}

void offerWallSetVideoCacheCount(int count) {
    state().offerWallVideoCacheCount = count;
}

void analyticsEnableVideoAds(const void* delegate) {
    state().analyticsVideoDelegate = delegate;
    log("Analytics: video ads enabled\n");
}

void analyticsStartSession(const std::string& apiKey) {
    state().analyticsSessionStarted = true;
    state().analyticsApiKey = apiKey;
    log("Analytics: session started (key %s)\n", apiKey.empty() ? "not set" : "set");
}

void rewardedVideoInit(const void* delegate) {
    state().rewardedVideoDelegate = delegate;
    log("Rewarded video: initialised\n");
}

const AdClientsState& adClients() {
    return state();
}

void resetAdClients() {
    state() = AdClientsState();
}

} // namespace platform
