#pragma once

#include <string>

// The ad and analytics clients' identifiers: settings read here and nowhere else, each from the
// environment variable of the same name, empty when it is not set.
struct AdServiceKeys {
    std::string offerWallAppId;     // FABLEMOOR_OFFERWALL_APP_ID: 8-4-4-4-12 hexadecimal groups
    std::string offerWallSecretKey; // FABLEMOOR_OFFERWALL_SECRET_KEY: 20 letters and digits
    std::string analyticsApiKey;    // FABLEMOOR_ANALYTICS_API_KEY: 20 upper-case letters and digits
};

AdServiceKeys GetAdServiceKeys();
