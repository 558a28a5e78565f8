// The friend list on the services platform's social service, on one loopback HTTPS server.
#include "game/social/PlatformFriends.h"
#include "engine/ui/FriendProviders.h"
#include "game/social/Friend.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/Twuid.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "support/LoopbackPlatform.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

constexpr char kConnections[] = "/accounts/me/connections";

class PlatformFriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetKeychain();
        platform::resetUserDefaults();
        nexa::TWUID::ForgetDeviceTWUID();
        server_.Handle("/accounts/*", [](const HttpRequestRecord&) { return HttpReply::With(200, ""); });
        platform_.Allow("twlive:me", "pw");
        nexa::Nexa& client = *nexa::Nexa::GetInstance();
        ASSERT_EQ(0, client.Initialize("cid", false, nullptr, nullptr));
        ASSERT_EQ(0, client.Login(nexa::ACCOUNT_COMMUNITY, "me", "pw", false, nullptr, nullptr));
    }
    void TearDown() override {
        EXPECT_TRUE(testsupport::WaitUntil([] { return nexa::Nexa::DestroyInstance() == 1; }));
        nexa::TWUID::ForgetDeviceTWUID();
        platform::resetKeychain();
        platform::resetUserDefaults();
    }

    std::vector<HttpRequestRecord> RequestsTo(const std::string& prefix) const {
        std::vector<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : server_.Requests())
            if (request.path.compare(0, prefix.size(), prefix) == 0) found.push_back(request);
        return found;
    }

    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::LoopbackPlatform platform_{server_};
};

TEST_F(PlatformFriendsTest, TheCommunityFriendsAreTheCredentialsOfTheAnswer) {
    server_.Route(
        "GET", "/accounts/me/connections/friend*",
        HttpReply::With(200,
                        "[{\"credential\":\"twlive:f1\"},{\"name\":\"x\"},{\"credential\":\"facebook:9\"}]"));
    std::mutex mutex;
    std::vector<std::string> listed;
    int32_t outcome = -1;
    std::atomic<bool> done{false};
    ASSERT_EQ(0, PlatformFriends::List(kCommunityProviderBit,
                                       [&](int32_t result, const std::vector<std::string>& credentials) {
                                           std::lock_guard<std::mutex> hold(mutex);
                                           outcome = result;
                                           listed = credentials;
                                           done = true;
                                       }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return done.load(); }));
    std::lock_guard<std::mutex> hold(mutex);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"twlive:f1", "facebook:9"}));
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/accounts/me/connections/friend?access_token=token-me&limit=50&game=mygame");
}

TEST_F(PlatformFriendsTest, AFriendIsAddedAndRemovedOnItsProviderAndAnUnknownOneSendsNothing) {
    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_TRUE(RequestsTo(kConnections).empty());

    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kCommunityProviderBit)), 0);
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("42", kFacebookProviderBit)), 0);
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path + " " + requests[0].body,
              "POST /accounts/me/connections/friend access_token=token-me&target_credential=twlive%3Af3");
    EXPECT_NE(requests[1].path.find("/delete"), std::string::npos) << requests[1].path;
    EXPECT_NE((requests[1].path + " " + requests[1].body).find("facebook%3A42"), std::string::npos)
        << requests[1].path << " " << requests[1].body;
}

TEST_F(PlatformFriendsTest, AnImportNamesThePlayersAccountOnTheOtherProvider) {
    ASSERT_EQ(0, PlatformFriends::Import(kCommunityProviderBit, kFacebookProviderBit, "42", "secret"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !RequestsTo(kConnections).empty(); }));
    const HttpRequestRecord request = RequestsTo(kConnections)[0];
    EXPECT_NE(request.path.find("/import"), std::string::npos) << request.path;
    EXPECT_NE((request.path + request.body).find("facebook%3A42"), std::string::npos)
        << request.path << request.body;
}

} // namespace
