// The friend list on the services platform's social service, on one loopback HTTPS server.
#include "game/social/PlatformFriends.h"
#include "PlatformSession.h"

#include "engine/ui/FriendProviders.h"
#include "game/social/Friend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// The listing, adding, deleting and importing paths all begin with this, so one prefix finds the
// requests of each test.
constexpr char kConnections[] = "/accounts/me/connections";

class PlatformFriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A default answer for account requests, in place before the session starts so that
        // requests made on the way get a reply.
        session_.server().Handle("/accounts/*",
                                 [](const HttpRequestRecord&) { return HttpReply::With(200, ""); });
        session_.Start("me");
    }
    void TearDown() override { session_.Stop(); }

    std::vector<HttpRequestRecord> RequestsTo(const std::string& prefix) const {
        return session_.RequestsTo("", prefix);
    }

    gametest::PlatformSession session_;
    // A reference into session_, which must stay declared before it because members are
    // initialised in the order of their declaration.
    testsupport::LoopbackHttpServer& server_ = session_.server();
};

TEST_F(PlatformFriendsTest, TheCommunityFriendsAreTheCredentialsOfTheAnswer) {
    // The star takes in the query string. The second object of the answer has no credential and
    // must be left out, so two names remain, in the order of the answer.
    server_.Route(
        "GET", "/accounts/me/connections/friend*",
        HttpReply::With(200,
                        "[{\"credential\":\"twlive:f1\"},{\"name\":\"x\"},{\"credential\":\"facebook:9\"}]"));
    std::mutex mutex;
    std::vector<std::string> listed;
    // Starts at -1, so a 0 can only have come from the callback.
    int32_t outcome = -1;
    std::atomic<bool> done{false};
    // The 0 returned here only says that the request was taken; the result itself arrives through
    // the callback.
    ASSERT_EQ(0, PlatformFriends::List(kCommunityProviderBit,
                                       [&](int32_t result, const std::vector<std::string>& credentials) {
                                           std::lock_guard<std::mutex> hold(mutex);
                                           outcome = result;
                                           listed = credentials;
                                           done = true;
                                       }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return done.load(); }));
    // The callback sets done while it still holds the mutex, so this lock waits until it has
    // finished with the shared values.
    std::lock_guard<std::mutex> hold(mutex);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"twlive:f1", "facebook:9"}));
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/accounts/me/connections/friend?access_token=token-me&limit=50&game=mygame");
}

TEST_F(PlatformFriendsTest, AFriendIsAddedAndRemovedOnItsProviderAndAnUnknownOneSendsNothing) {
    // A friend on a provider without a credential form here gives -20, and no request goes out.
    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_TRUE(RequestsTo(kConnections).empty());

    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kCommunityProviderBit)), 0);
    // The friend's own provider picks the prefix, not the account in use: this one is sent as
    // facebook:42, with the colon escaped as %3A.
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("42", kFacebookProviderBit)), 0);
    // Read without waiting: adding and removing have sent their requests by the time they return.
    // The import below has to be waited for.
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path + " " + requests[0].body,
              "POST /accounts/me/connections/friend access_token=token-me&target_credential=twlive%3Af3");
    EXPECT_NE(requests[1].path.find("/delete"), std::string::npos) << requests[1].path;
    // Path and body are joined, so the credential may travel in either.
    EXPECT_NE((requests[1].path + " " + requests[1].body).find("facebook%3A42"), std::string::npos)
        << requests[1].path << " " << requests[1].body;
}

TEST_F(PlatformFriendsTest, AnImportNamesThePlayersAccountOnTheOtherProvider) {
    ASSERT_EQ(0, PlatformFriends::Import(kCommunityProviderBit, kFacebookProviderBit, "42", "secret"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !RequestsTo(kConnections).empty(); }));
    // Copied by value, as the vector returned by RequestsTo ends with this statement.
    const HttpRequestRecord request = RequestsTo(kConnections)[0];
    EXPECT_NE(request.path.find("/import"), std::string::npos) << request.path;
    EXPECT_NE((request.path + request.body).find("facebook%3A42"), std::string::npos)
        << request.path << request.body;
}

} // namespace
