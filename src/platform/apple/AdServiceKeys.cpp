/*
 * Collects the ad and analytics identifiers from the environment, reading it afresh on each call.
 */
#include "platform/apple/AdServiceKeys.h"

#include <cstdlib>

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, from which a std::string must not be built.
    return value ? value : "";
}

} // namespace

AdServiceKeys GetAdServiceKeys() {
    AdServiceKeys keys;
    keys.offerWallAppId = setting("FABLEMOOR_OFFERWALL_APP_ID");
    keys.offerWallSecretKey = setting("FABLEMOOR_OFFERWALL_SECRET_KEY");
    keys.analyticsApiKey = setting("FABLEMOOR_ANALYTICS_API_KEY");
    return keys;
}
