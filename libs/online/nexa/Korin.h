#pragma once

#include "online/nexa/BaseServiceManager.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;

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

    // The account requests; each sends an access token only in its body.
    int32_t RefreshAccessToken(const std::string& refreshToken, const std::string& scope,
                               std::string& answer);
    int32_t CreateAccount(const std::string& username, int32_t credentialType, const std::string& password,
                          const std::string& contactAddress, const std::string& language);
    int32_t RetrievePassword(const std::string& username, int32_t accountType);
    int32_t AddPermission(const std::string& username, int32_t accountType, const std::string& scopes,
                          const std::string& token);
    int32_t AddCredential(const std::string& username, const std::string& password, int32_t credentialType,
                          const std::string& token);
    int32_t ChangeCredential(const std::string& username, int32_t credentialType, const std::string& token,
                             const std::string& password, const std::string& contactAddress);
    int32_t RegisterDevice(const std::string& token, const std::string& model, const std::string& carrier,
                           const std::string& country, const std::string& language);
    // A malloc'ed copy of the answer when it is not empty; the size always.
    int32_t EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size);
    // The answer's records (type 6) appended to the list.
    int32_t VerifyToken(const std::string& token, const std::string& nonce,
                        std::vector<BaseJSONServiceResponse>& list);

    // A copy of the type's access token, or "Token NOT Available".
    std::string GetAccessToken(int32_t accountType);
    // Forgets the type's token: the next use asks for one for whoever is logged in then.
    void DropToken(int32_t accountType);

private:
    void ExpireScopes(int64_t now);
    ServiceRequest* NewRequest(int32_t operation, bool get, const std::string& path);

    std::mutex tokensMutex_;
    std::map<int32_t, KorinToken> tokens_;
};

} // namespace nexa
