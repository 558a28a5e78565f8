// Nexa, part: the account operations of the authentication service.
#include "online/nexa/AsyncRequest.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/Korin.h"
#include "online/nexa/Nexa.h"

namespace nexa {
namespace {

constexpr char kCredentialsScope[] = "auth_credentials";
constexpr char kAuthScope[] = "auth";

} // namespace

int32_t Nexa::TokenFor(int32_t accountType, const std::string& scope, std::string& token,
                       LoginCredentials_struct* login) {
    const int32_t authorized = PrepareKorin(accountType, scope);
    if (authorized != RESULT_OK) return authorized;
    LoginCredentials_struct found;
    if (!FindLogin(accountType, found)) return RESULT_NOT_LOGGED_IN;
    if (login) *login = found;
    token = korin_.load()->GetAccessToken(accountType);
    return RESULT_OK;
}

int32_t Nexa::CreateAccount(const std::string& username, int32_t credentialType, const std::string& password,
                            const std::string& contactAddress, const std::string& language, bool async,
                            AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_CREATE_ACCOUNT, callback, userData);
        request->parameters["username"] = username;
        request->parameters["credentialType"] = credentialType;
        request->parameters["password"] = password;
        request->parameters["contact_address"] = contactAddress;
        request->parameters["language"] = language;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    return created != RESULT_OK
               ? created
               : korin_.load()->CreateAccount(username, credentialType, password, contactAddress, language);
}

int32_t Nexa::ChangeCredential(int32_t accountType, const std::string& password,
                               const std::string& contactAddress) {
    const int32_t allowed = CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    std::string token;
    LoginCredentials_struct login;
    const int32_t authorized = TokenFor(accountType, kCredentialsScope, token, &login);
    if (authorized != RESULT_OK) return authorized;
    return korin_.load()->ChangeCredential(login.username, login.accountType, token, password,
                                           contactAddress);
}

int32_t Nexa::ChangePassword(int32_t accountType, const std::string& newPassword, bool async,
                             AsyncCallback callback, void* userData) {
    const int32_t allowed = CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_CHANGE_PASSWORD, callback, userData);
        request->parameters["accountType"] = accountType;
        request->parameters["new_password"] = newPassword;
        return StartAsync(request);
    }
    return ChangeCredential(accountType, newPassword, "");
}

int32_t Nexa::ChangeContactAddress(int32_t accountType, const std::string& newAddress, int32_t addressType,
                                   bool async, AsyncCallback callback, void* userData) {
    const int32_t allowed = CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_CHANGE_CONTACT_ADDRESS, callback, userData);
        request->parameters["accountType"] = accountType;
        request->parameters["new_contact_address"] = newAddress;
        request->parameters["new_contact_address_type"] = addressType;
        return StartAsync(request);
    }
    return ChangeCredential(accountType, "", newAddress);
}

int32_t Nexa::RetrievePassword(const std::string& username, int32_t accountType, bool async,
                               AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_RETRIEVE_PASSWORD, callback, userData);
        request->parameters["username"] = username;
        request->parameters["accountType"] = accountType;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    return created != RESULT_OK ? created : korin_.load()->RetrievePassword(username, accountType);
}

int32_t Nexa::AddCredential(const std::string& username, const std::string& password, int32_t credentialType,
                            int32_t credentialsToLinkTo, bool async, AsyncCallback callback, void* userData) {
    const int32_t allowed = CheckOperationAllowed(credentialsToLinkTo);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_ADD_CREDENTIAL, callback, userData);
        request->parameters["username"] = username;
        request->parameters["password"] = password;
        request->parameters["credential_type"] = credentialType;
        request->parameters["credentialsToLinkTo"] = credentialsToLinkTo;
        return StartAsync(request);
    }
    std::string token;
    const int32_t authorized = TokenFor(credentialsToLinkTo, kAuthScope, token);
    return authorized != RESULT_OK ? authorized
                                   : korin_.load()->AddCredential(username, password, credentialType, token);
}

int32_t Nexa::AddPermission(const std::string& username, int32_t accountType, int32_t credentialsToLinkTo,
                            const std::string& scopes, bool async, AsyncCallback callback, void* userData) {
    const int32_t allowed = CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_ADD_PERMISSION, callback, userData);
        request->parameters["username"] = username;
        request->parameters["accountType"] = accountType;
        request->parameters["credentialsToLinkTo"] = credentialsToLinkTo;
        request->parameters["scopes"] = scopes;
        return StartAsync(request);
    }
    std::string token;
    const int32_t authorized = TokenFor(credentialsToLinkTo, kAuthScope, token);
    return authorized != RESULT_OK ? authorized
                                   : korin_.load()->AddPermission(username, accountType, scopes, token);
}

int32_t Nexa::EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size,
                           bool async, AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_ENCRYPT_TOKEN, callback, userData);
        request->parameters["token"] = token;
        request->parameters["nonce"] = nonce;
        request->SetLocation("dataPtr", data);
        request->SetLocation("dataSize", size);
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    return created != RESULT_OK ? created : korin_.load()->EncryptToken(token, nonce, data, size);
}

int32_t Nexa::RefreshAccessToken(std::string* refreshed, const std::string& grantType,
                                 const std::string& refreshToken, const std::string& scope, bool async,
                                 AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_REFRESH_ACCESS_TOKEN, callback, userData);
        request->SetLocation("refreshed_token", refreshed);
        request->parameters["grant_type"] = grantType;
        request->parameters["refresh_token"] = refreshToken;
        request->parameters["scope"] = scope;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    if (created != RESULT_OK) return created;
    std::string answer;
    const int32_t result = korin_.load()->RefreshAccessToken(refreshToken, scope, answer);
    if (result == RESULT_OK && refreshed) *refreshed = answer;
    return result;
}

int32_t Nexa::VerifyToken(const std::string& token, const std::string& nonce,
                          std::vector<BaseJSONServiceResponse>* list, bool async, AsyncCallback callback,
                          void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_VERIFY_TOKEN, callback, userData);
        request->parameters["token"] = token;
        request->parameters["nonce"] = nonce;
        request->resultList = list;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    if (created != RESULT_OK) return created;
    std::vector<BaseJSONServiceResponse> unused;
    return korin_.load()->VerifyToken(token, nonce, list ? *list : unused);
}

int32_t Nexa::RegisterDevice(const std::string& model, const std::string& carrier, const std::string& country,
                             const std::string& language) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    std::string token;
    const int32_t authorized = TokenFor(BaseServiceManager::IPHONE, kAuthScope, token);
    return authorized != RESULT_OK ? authorized
                                   : korin_.load()->RegisterDevice(token, model, carrier, country, language);
}

} // namespace nexa
