/*
 * Plays the platform's services on a LoopbackHttpServer by registering one fixed route and three
 * handlers, and points the process at them through an environment variable. Requests arrive on the
 * server's connection threads, so mutex_ guards the passwords that Allow sets and Authenticate
 * reads. The server must outlive this object, whose destructor calls it.
 */
#include "support/LoopbackPlatform.h"

#include "support/LoopbackStorage.h"

#include <cstdlib>

namespace testsupport {
namespace {

constexpr char kConfigSetting[] = "FABLEMOOR_CONFIG_ADDRESS";
constexpr char kAuthenticate[] = "/authenticate";
constexpr int kUnauthorized = 401;
constexpr char kAuthorizePattern[] = "/authorize";
constexpr char kAuthenticatePattern[] = "/*/authenticate";

} // namespace

LoopbackPlatform::LoopbackPlatform(LoopbackHttpServer& server) : server_(server) {
    setenv(kConfigSetting, server.Address().c_str(), 1);
    server.Route("GET", "/config/*", HttpReply::With(200, ConfigurationAnswer()));
    // Captures the server alone, not this object, so it does not depend on the object's life.
    server.Handle("/locate?service=*",
                  [&server](const HttpRequestRecord&) { return HttpReply::With(200, server.Address()); });
    server.Handle(kAuthorizePattern, [this](const HttpRequestRecord& request) { return Authorize(request); });
    server.Handle(kAuthenticatePattern,
                  [this](const HttpRequestRecord& request) { return Authenticate(request); });
}

LoopbackPlatform::~LoopbackPlatform() {
    // RemoveHandler waits for running calls, so none still uses this object once its members go.
    server_.RemoveHandler(kAuthorizePattern);
    server_.RemoveHandler(kAuthenticatePattern);
    unsetenv(kConfigSetting);
}

std::string LoopbackPlatform::ConfigurationAnswer() const {
    return "{\"vessary\":\"http://" + server_.Address() + "\",\"status\":\"optional\"}";
}

void LoopbackPlatform::Allow(const std::string& account, const std::string& password) {
    std::lock_guard<std::mutex> hold(mutex_);
    passwords_[account] = password;
}

HttpReply LoopbackPlatform::Authorize(const HttpRequestRecord& request) const {
    const auto fields = LoopbackStorage::FieldsOf(request.body);
    const auto type = fields.find("credential_type");
    if (type != fields.end() && type->second == "iphone") return HttpReply::With(200, kDeviceToken);
    const auto user = fields.find("username");
    // A request without a username gets "token-".
    return HttpReply::With(200, TokenOf(user == fields.end() ? "" : user->second));
}

HttpReply LoopbackPlatform::Authenticate(const HttpRequestRecord& request) const {
    const std::string path = request.path.substr(0, request.path.find('?'));
    const std::string account =
        LoopbackStorage::Decoded(path.substr(1, path.size() - 1 - (sizeof(kAuthenticate) - 1)));
    // Form fields are read from a POST alone; another method has no password and is refused.
    const auto fields = LoopbackStorage::FieldsOf(request.method == "POST" ? request.body : "");
    const auto password = fields.find("password");
    std::lock_guard<std::mutex> hold(mutex_);
    const auto allowed = passwords_.find(account);
    const bool accepted =
        allowed != passwords_.end() && password != fields.end() && password->second == allowed->second;
    return HttpReply::With(accepted ? 200 : kUnauthorized, accepted ? "" : "refused");
}

} // namespace testsupport
