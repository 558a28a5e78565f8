/*
 * Keeps the ad clients' start-up settings in one process-wide record, which adClients exposes for
 * reading. Delegates are stored as bare pointers and not called here, and a repeated call
 * overwrites the earlier values.
 */
#include "platform/ads/AdClients.h"

#include "platform/device/Device.h"

namespace platform {
namespace {

AdClientsState& adClientsState() {
    static AdClientsState clients;
    return clients;
}

} // namespace

void offerWallConnect(const std::string& appId, const std::string& secretKey) {
    adClientsState().offerWallConnected = true;
    adClientsState().offerWallAppId = appId;
    adClientsState().offerWallSecretKey = secretKey;
    // Tells only whether an id was given; neither the id nor the secret key is written to the log.
    log("Offer wall: connecting (application id %s)\n", appId.empty() ? "not set" : "set");
}

void offerWallStartVideoAds(const void* delegate) {
    adClientsState().offerWallVideoDelegate = delegate;
    log("Offer wall: video ads started\n");
}

void offerWallSetVideoCacheCount(int count) {
    adClientsState().offerWallVideoCacheCount = count;
}

void analyticsEnableVideoAds(const void* delegate) {
    adClientsState().analyticsVideoDelegate = delegate;
    log("Analytics: video ads enabled\n");
}

void analyticsStartSession(const std::string& apiKey) {
    adClientsState().analyticsSessionStarted = true;
    adClientsState().analyticsApiKey = apiKey;
    log("Analytics: session started (key %s)\n", apiKey.empty() ? "not set" : "set");
}

void rewardedVideoInit(const void* delegate) {
    adClientsState().rewardedVideoDelegate = delegate;
    log("Rewarded video: initialised\n");
}

// The reference is to the live record: later calls show through it, and resetAdClients assigns in
// place, so it stays valid after a reset.
const AdClientsState& adClients() {
    return adClientsState();
}

void resetAdClients() {
    adClientsState() = AdClientsState();
}

} // namespace platform
