// Nexa, part: the authentication front ends.
#include "online/nexa/AsyncRequest.h"
#include "online/nexa/Korin.h"
#include "online/nexa/Nexa.h"

namespace nexa {
namespace {

constexpr int32_t kHttpNotFound = 404;

} // namespace

int32_t Nexa::Login(int32_t accountType, const std::string& username, const std::string& password, bool async,
                    AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    ForgetLogin(accountType);
    if (async) {
        auto* request = new AsyncRequest(OP_LOGIN, callback, userData);
        request->parameters["accountType"] = accountType;
        request->parameters["username"] = username;
        request->parameters["password"] = password;
        return StartAsync(request);
    }
    const int32_t result = SendAuthentificate(username, password, accountType, false, nullptr, nullptr);
    if (result == RESULT_OK) SetLogin({accountType, username, password});
    return result;
}

int32_t Nexa::Logout(int32_t accountType) {
    ForgetLogin(accountType);
    return RESULT_OK;
}

int32_t Nexa::Authorize(const std::string& scope, int32_t accountType, bool async, AsyncCallback callback,
                        void* userData) {
    const int32_t allowed = CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_AUTHORIZE, callback, userData);
        request->parameters["serviceName"] = scope;
        request->parameters["accountType"] = accountType;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    if (created != RESULT_OK) return created;
    LoginCredentials_struct login;
    if (!FindLogin(accountType, login)) return RESULT_NOT_LOGGED_IN;
    Korin::TokenCredentials credentials;
    credentials.accountType = login.accountType;
    credentials.username = login.username;
    credentials.password = login.password;
    if (accountType == BaseServiceManager::IPHONE) credentials.deviceId = GetDeviceDescription().deviceId;
    return korin_.load()->Authorize(scope, credentials);
}

int32_t Nexa::SendAuthentificate(const std::string& username, const std::string& password,
                                 int32_t credentialType, bool async, AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_SEND_AUTHENTIFICATE, callback, userData);
        request->parameters["username"] = username;
        request->parameters["password"] = password;
        request->parameters["credentialType"] = credentialType;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    return created != RESULT_OK ? created
                                : korin_.load()->SendAuthentificate(username, password, credentialType);
}

int32_t Nexa::CheckIfAccountExists(const std::string& username, int32_t accountType, bool async,
                                   AsyncCallback callback, void* userData) {
    if (!IsInitialized()) return RESULT_NOT_INITIALIZED;
    if (async) {
        auto* request = new AsyncRequest(OP_CHECK_IF_ACCOUNT_EXISTS, callback, userData);
        request->parameters["username"] = username;
        request->parameters["accountType"] = accountType;
        return StartAsync(request);
    }
    const int32_t created = InitKorin();
    if (created != RESULT_OK) return created;
    const int32_t result = korin_.load()->CheckIfAccountExists(username, accountType);
    return result == kHttpNotFound ? RESULT_NO_SUCH_ACCOUNT : result;
}

} // namespace nexa
