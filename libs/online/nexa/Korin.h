#pragma once

#include "online/nexa/BaseServiceManager.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace nexa {

// The authentication service: log-in checks, account look-ups and access tokens, one per account
// type, each with the scopes granted to it. A scope lapses 20 seconds after its last grant or use.
class Korin : public BaseServiceManager {
public:
    struct KorinToken {
        std::string accessToken;
        std::string tokenType;
        std::map<std::string, int64_t> scopes; // scope name → grant time (seconds)

        // Drops every scope granted more than 20 seconds before now.
        void UpdateScopeList(int64_t now);
    };

    // Who asks for a token: the credential's account type, its user name and password, and the
    // device id sent with the device account's requests.
    struct TokenCredentials {
        int32_t accountType = IPHONE;
        std::string username;
        std::string password;
        std::string deviceId;
    };

    Korin(const std::string& serviceUrl, const std::string& clientId);
    ~Korin() override;

    // A token-only answer for the scope: no request while the scope is alive, which it extends.
    int32_t Authorize(const std::string& scope, const TokenCredentials& credentials);
    // The password travels in the body of a POST, never in a URL.
    int32_t SendAuthentificate(const std::string& username, const std::string& password,
                               int32_t credentialType);
    int32_t CheckIfAccountExists(const std::string& username, int32_t accountType);

    // A copy of the type's access token, or "Token NOT Available".
    std::string GetAccessToken(int32_t accountType);
    // Forgets the type's token: the next use asks for one for whoever is logged in then.
    void DropToken(int32_t accountType);

private:
    void ExpireScopes(int64_t now);

    std::mutex tokensMutex_;
    std::map<int32_t, KorinToken> tokens_;
};

} // namespace nexa
