#pragma once

#include "support/LoopbackHttpServer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace testsupport {

// The services platform's configuration, locator and authentication on one loopback server, named
// by the setting FABLEMOOR_CONFIG_ADDRESS while the object lives. The configuration names the
// locator as "http://" + the server's address; the locator answers the server's address for every
// service; the authentication service grants "device-token" to the device account and
// "token-<user>" to any other, and accepts the log-ins the test allows.
class LoopbackPlatform {
public:
    static constexpr char kDeviceToken[] = "device-token";

    explicit LoopbackPlatform(LoopbackHttpServer& server);
    ~LoopbackPlatform();
    LoopbackPlatform(const LoopbackPlatform&) = delete;
    LoopbackPlatform& operator=(const LoopbackPlatform&) = delete;

    // The token granted to a user of another account type.
    static std::string TokenOf(const std::string& username) { return "token-" + username; }
    // Log-ins of "<credential type>:<user>" with the password answer 200; others 401.
    void Allow(const std::string& account, const std::string& password);
    // From now on an accepted log-in's answer sends its head, then waits for the server's
    // ReleaseStalls before its (empty) body ends: the log-in runs until the test lets it end.
    void StallLogIns() { stallLogIns_ = true; }
    std::string ConfigurationAnswer() const;

private:
    HttpReply Authorize(const HttpRequestRecord& request) const;
    HttpReply Authenticate(const HttpRequestRecord& request) const;

    LoopbackHttpServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> passwords_;
    std::atomic<bool> stallLogIns_{false};
};

} // namespace testsupport
