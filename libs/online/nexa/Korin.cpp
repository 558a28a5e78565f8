#include "online/nexa/Korin.h"

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/Credentials.h"

namespace nexa {
namespace {

constexpr char kScheme[] = "https://";
constexpr char kNoToken[] = "Token NOT Available";
constexpr char kTokenOnly[] = "&access_token_only=1";
constexpr int64_t kScopeLifetime = 20;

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
    auto* request = new ServiceRequest();
    request->get = false;
    request->requestType = OP_AUTHORIZE;
    request->url = kScheme + GetServiceUrl() + "/authorize";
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
    auto* request = new ServiceRequest();
    request->get = false;
    request->requestType = OP_SEND_AUTHENTIFICATE;
    request->url = kScheme + GetServiceUrl() + AccountSegment(typeText, username) + "/authenticate";
    AppendParam(request->payload, "password=", password);
    return SendRequestAndWait(request);
}

int32_t Korin::CheckIfAccountExists(const std::string& username, int32_t accountType) {
    const std::string typeText = AccountTableText(accountType);
    if (typeText.empty()) return RESULT_BAD_TARGET;
    auto* request = new ServiceRequest();
    request->requestType = OP_CHECK_IF_ACCOUNT_EXISTS;
    request->url = kScheme + GetServiceUrl() + AccountSegment(typeText, username);
    return SendRequestAndWait(request);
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
