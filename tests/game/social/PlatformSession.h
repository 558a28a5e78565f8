#pragma once

#include "online/cloudsave/SaveGameManager.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/Twuid.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "support/LoopbackPlatform.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {

// The services platform's client on one loopback HTTPS server for a test: the stores cleaned, the
// client initialised and, when a user is named, logged in on the community service (password "pw").
class PlatformSession {
public:
    void Start(const std::string& communityUser = std::string()) {
        // The save manager that an earlier game's loading started holds that game's client, made on its
        // settings for the rest of the process: both go, so that this session's client is made here.
        savemanager::SaveGameManager::DestroyInstance();
        Stop();
        nexa::Nexa& client = *nexa::Nexa::GetInstance();
        ASSERT_EQ(0, client.Initialize("cid", false, nullptr, nullptr));
        if (communityUser.empty()) return;
        platform_.Allow("twlive:" + communityUser, "pw");
        ASSERT_EQ(0, client.Login(nexa::ACCOUNT_COMMUNITY, communityUser, "pw", false, nullptr, nullptr));
    }
    // A log-in of "<credential type>:<user>" the platform accepts.
    void Allow(const std::string& account, const std::string& password) {
        platform_.Allow(account, password);
    }
    // Waits until nothing holds the client any more (operations still running do), then ends it.
    void Stop() {
        EXPECT_TRUE(testsupport::WaitUntil(
            [] { return !nexa::Nexa::IsInitialized() || nexa::Nexa::DestroyInstance() == 1; }));
        Clean();
    }

    // The requests of the method (any when empty) whose path begins with the prefix.
    std::vector<testsupport::HttpRequestRecord> RequestsTo(const std::string& method,
                                                           const std::string& prefix) const {
        std::vector<testsupport::HttpRequestRecord> found;
        for (const testsupport::HttpRequestRecord& request : server_.Requests())
            if ((method.empty() || request.method == method) &&
                request.path.compare(0, prefix.size(), prefix) == 0)
                found.push_back(request);
        return found;
    }
    testsupport::LoopbackHttpServer& server() { return server_; }

private:
    static void Clean() {
        nexa::TWUID::ForgetDeviceTWUID();
        platform::resetKeychain();
        platform::resetUserDefaults();
    }

    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::LoopbackPlatform platform_{server_};
};

} // namespace gametest
