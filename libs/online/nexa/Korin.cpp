#include "online/nexa/Korin.h"

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/Credentials.h"

namespace nexa {
namespace {

constexpr char kKorinScheme[] = "https://";
constexpr char kNoToken[] = "Token NOT Available";
constexpr char kTokenOnly[] = "&access_token_only=1";
constexpr int64_t kScopeLifetime = 20;
constexpr int32_t kVerifyAnswer = 6;

} // namespace

void Korin::KorinToken::UpdateScopeList(int64_t now) {
    for (auto scope = scopes.begin(); scope != scopes.end();) {
        if (now - scope->second > kScopeLifetime)
            scope = scopes.erase(scope);
        else
            ++scope;
    }
}

Korin::Korin(const std::string& serviceUrl, const std::string& clientId)
    : BaseServiceManager(serviceUrl, clientId) {
    SetAnswersSecret();
}

Korin::~Korin() {
    std::lock_guard<std::mutex> hold(tokensMutex_);
    tokens_.clear();
}

void Korin::ExpireScopes(int64_t now) {
    for (auto& token : tokens_)
        token.second.UpdateScopeList(now);
}

int32_t Korin::Authorize(const std::string& scope, const TokenCredentials& credentials) {
    const std::string credentialType = CredentialTypeText(credentials.accountType);
    if (credentialType.empty()) return RESULT_BAD_TARGET;
    std::string scopes = scope;
    {
        std::lock_guard<std::mutex> hold(tokensMutex_);
        const int64_t now = NowSeconds();
        ExpireScopes(now);
        const auto token = tokens_.find(credentials.accountType);
        if (token != tokens_.end()) {
            const auto alive = token->second.scopes.find(scope);
            if (alive != token->second.scopes.end()) {
                alive->second = now;
                return RESULT_OK;
            }
            for (const auto& other : token->second.scopes)
                scopes += " " + other.first;
        }
    }
    ServiceRequest* request = NewRequest(OP_AUTHORIZE, false, "/authorize");
    std::string& body = request->payload;
    AppendParam(body, "client_id=", GetClientId());
    AppendParam(body, "&username=", credentials.username);
    AppendParam(body, "&password=", credentials.password);
    AppendParam(body, "&grant_type=", "password");
    AppendParam(body, "&credential_type=", credentialType);
    AppendParam(body, "&scope=", scopes);
    AppendParam(body, "&device_id=", credentials.deviceId);
    body += kTokenOnly;
    std::string answer;
    const int32_t result = SendRequestForText(request, answer);
    if (result != RESULT_OK) return result;
    std::lock_guard<std::mutex> hold(tokensMutex_);
    KorinToken& token = tokens_[credentials.accountType];
    token.accessToken = answer;
    token.scopes[scope] = NowSeconds();
    return RESULT_OK;
}

int32_t Korin::SendAuthentificate(const std::string& username, const std::string& password,
                                  int32_t credentialType) {
    const std::string typeText = CredentialTypeText(credentialType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    ServiceRequest* request =
        NewRequest(OP_SEND_AUTHENTIFICATE, false, AccountSegment(typeText, username) + "/authenticate");
    AppendParam(request->payload, "password=", password);
    return SendRequestAndWait(request);
}

int32_t Korin::CheckIfAccountExists(const std::string& username, int32_t accountType) {
    const std::string typeText = AccountTableText(accountType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    return SendRequestAndWait(
        NewRequest(OP_CHECK_IF_ACCOUNT_EXISTS, true, AccountSegment(typeText, username)));
}

BaseServiceManager::ServiceRequest* Korin::NewRequest(int32_t operation, bool get, const std::string& path) {
    auto* request = new ServiceRequest();
    request->get = get;
    request->requestType = operation;
    request->url = kKorinScheme + GetServiceUrl() + path;
    return request;
}

int32_t Korin::RefreshAccessToken(const std::string& refreshToken, const std::string& scope,
                                  std::string& answer) {
    ServiceRequest* request = NewRequest(OP_REFRESH_ACCESS_TOKEN, false, "/authorize");
    AppendParam(request->payload, "client_id=", GetClientId());
    AppendParam(request->payload, "&grant_type=", "refresh_token");
    AppendParam(request->payload, "&refresh_token=", refreshToken);
    AppendParam(request->payload, "&scope=", scope);
    std::string body;
    const int32_t result = SendRequestForAnswer(request, body);
    if (result == RESULT_OK) answer = body;
    return result;
}

int32_t Korin::CreateAccount(const std::string& username, int32_t credentialType, const std::string& password,
                             const std::string& contactAddress, const std::string& language) {
    const std::string typeText = CredentialTypeText(credentialType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    ServiceRequest* request = NewRequest(OP_CREATE_ACCOUNT, false, AccountSegment(typeText, username));
    AppendParam(request->payload, "password=", password);
    AppendParam(request->payload, "&contact_address=", contactAddress);
    AppendParam(request->payload, "&language=", language);
    return SendRequestAndWait(request);
}

int32_t Korin::RetrievePassword(const std::string& username, int32_t accountType) {
    const std::string typeText = CredentialTypeText(accountType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    return SendRequestAndWait(
        NewRequest(OP_RETRIEVE_PASSWORD, false, AccountSegment(typeText, username) + "/password"));
}

int32_t Korin::AddPermission(const std::string& username, int32_t accountType, const std::string& scopes,
                             const std::string& token) {
    const std::string typeText = CredentialTypeText(accountType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    ServiceRequest* request = NewRequest(OP_ADD_PERMISSION, false, "/me/permissions");
    AppendParam(request->payload, "username=", username);
    AppendParam(request->payload, "&access_token=", token);
    AppendParam(request->payload, "&credential_type=", typeText);
    AppendParam(request->payload, "&scope=", scopes);
    return SendRequestAndWait(request);
}

int32_t Korin::AddCredential(const std::string& username, const std::string& password, int32_t credentialType,
                             const std::string& token) {
    const std::string typeText = CredentialTypeText(credentialType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    ServiceRequest* request = NewRequest(OP_ADD_CREDENTIAL, false, "/me/credentials");
    AppendParam(request->payload, "username=", username);
    AppendParam(request->payload, "&password=", password);
    AppendParam(request->payload, "&credential_type=", typeText);
    AppendParam(request->payload, "&access_token=", token);
    return SendRequestAndWait(request);
}

int32_t Korin::ChangeCredential(const std::string& username, int32_t credentialType, const std::string& token,
                                const std::string& password, const std::string& contactAddress) {
    const std::string typeText = CredentialTypeText(credentialType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    ServiceRequest* request =
        NewRequest(OP_CHANGE_PASSWORD, false, "/me/credentials" + AccountSegment(typeText, username));
    AppendParam(request->payload, "access_token=", token);
    AppendParam(request->payload, "&password=", password);
    AppendParam(request->payload, "&contact_address=", contactAddress);
    return SendRequestAndWait(request);
}

int32_t Korin::RegisterDevice(const std::string& token, const std::string& model, const std::string& carrier,
                              const std::string& country, const std::string& language) {
    ServiceRequest* request = NewRequest(0, false, "/devices/mydevice");
    AppendParam(request->payload, "access_token=", token);
    AppendParam(request->payload, "&model=", model);
    AppendParam(request->payload, "&carrier=", carrier);
    AppendParam(request->payload, "&country=", country);
    AppendParam(request->payload, "&language=", language);
    return SendRequestAndWait(request);
}

int32_t Korin::EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size) {
    ServiceRequest* request = NewRequest(OP_ENCRYPT_TOKEN, false, "/encrypt_token");
    AppendParam(request->payload, "access_token=", token);
    AppendParam(request->payload, "&nonce=", nonce);
    return SendRequestForData(request, data, size);
}

int32_t Korin::VerifyToken(const std::string& token, const std::string& nonce,
                           std::vector<BaseJSONServiceResponse>& list) {
    ServiceRequest* request = NewRequest(OP_VERIFY_TOKEN, true, "/verify");
    AppendParam(request->payload, "access_token=", token);
    AppendParam(request->payload, "&nonce=", nonce);
    std::string answer;
    const int32_t result = SendRequestForAnswer(request, answer);
    return result == RESULT_OK ? ParseResponseList(answer.data(), answer.size(), list, kVerifyAnswer)
                               : result;
}

std::string Korin::GetAccessToken(int32_t accountType) {
    std::lock_guard<std::mutex> hold(tokensMutex_);
    const auto token = tokens_.find(accountType);
    return token == tokens_.end() ? kNoToken : token->second.accessToken;
}

void Korin::DropToken(int32_t accountType) {
    std::lock_guard<std::mutex> hold(tokensMutex_);
    tokens_.erase(accountType);
}

} // namespace nexa
