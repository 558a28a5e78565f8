// The friend list on the services platform's social service, on one loopback HTTPS server.
#include "game/social/PlatformFriends.h"
#include "PlatformSession.h"

#include "engine/ui/FriendProviders.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "game/social/SocialConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// Listing, adding, deleting and importing all begin with this path, so a count of the requests to
// it covers those four kinds and leaves out what the log-in asks elsewhere.
constexpr char kConnections[] = "/accounts/me/connections";

class PlatformFriendsTest : public ::testing::Test {
protected:
    // The catch-all answers any account request with 200 and an empty body, so calls that a test
    // does not route still succeed. It is in place before the session starts, and tests lay
    // narrower Route answers over it.
    void SetUp() override {
        session_.server().Handle("/accounts/*",
                                 [](const HttpRequestRecord&) { return HttpReply::With(200, ""); });
        // Logging in as "me" is what gives the access token "token-me" that the expected paths and
        // bodies carry.
        session_.Start("me");
    }
    void TearDown() override { session_.Stop(); }

    // The empty method matches any, so GET and POST requests come back together in the order the
    // server lists them.
    std::vector<HttpRequestRecord> RequestsTo(const std::string& prefix) const {
        return session_.RequestsTo("", prefix);
    }

    // Declared before server_, which is bound to this session's server while the fixture is being
    // constructed.
    gametest::PlatformSession session_;
    testsupport::LoopbackHttpServer& server_ = session_.server();
};

// An entry without a credential is skipped rather than listed as empty: three entries, of which
// the second has only a name, give two credentials. The credential's provider is not filtered, so
// a Facebook one is kept in the community list.
TEST_F(PlatformFriendsTest, TheCommunityFriendsAreTheCredentialsOfTheAnswer) {
    // The path that is matched includes the query string, so the pattern needs its trailing
    // wildcard to catch "friend?access_token=...".
    server_.Route(
        "GET", "/accounts/me/connections/friend*",
        HttpReply::With(200,
                        "[{\"credential\":\"twlive:f1\"},{\"name\":\"x\"},{\"credential\":\"facebook:9\"}]"));
    std::mutex mutex;
    std::vector<std::string> listed;
    // Starts at a value other than 0, so that the 0 expected below can only have been written by
    // the callback.
    int32_t outcome = -1;
    std::atomic<bool> done{false};
    // The returned 0 says only that the listing was started; its own result reaches the callback
    // later, possibly on another thread, hence the lock and the atomic flag.
    ASSERT_EQ(0, PlatformFriends::List(kCommunityProviderBit,
                                       [&](int32_t result, const std::vector<std::string>& credentials) {
                                           std::lock_guard<std::mutex> hold(mutex);
                                           outcome = result;
                                           listed = credentials;
                                           // Set last and with the lock held: once the test sees
                                           // true, taking the lock itself makes it wait until the
                                           // callback has finished with these locals.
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
    // The first argument is the service asked and the Friend carries its own provider. Twitter
    // gives -20 for both calls, and the empty request list below shows that the refusal comes
    // before anything is sent.
    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("f3", kTwitterProviderBit)), -20);
    EXPECT_TRUE(RequestsTo(kConnections).empty());

    // The friend's provider and uid make the credential: "f3" on the community provider becomes
    // "twlive:f3", sent as "twlive%3Af3" because the colon is percent-encoded.
    EXPECT_EQ(PlatformFriends::Add(kCommunityProviderBit, Friend("f3", kCommunityProviderBit)), 0);
    EXPECT_EQ(PlatformFriends::Remove(kCommunityProviderBit, Friend("42", kFacebookProviderBit)), 0);
    // Read without waiting, so Add and Remove must both have sent their request by the time they
    // return, unlike Import, which the next test has to wait for.
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path + " " + requests[0].body,
              "POST /accounts/me/connections/friend access_token=token-me&target_credential=twlive%3Af3");
    EXPECT_NE(requests[1].path.find("/delete"), std::string::npos) << requests[1].path;
    // Path and body are searched together, so the check holds whichever of the two carries the
    // credential.
    EXPECT_NE((requests[1].path + " " + requests[1].body).find("facebook%3A42"), std::string::npos)
        << requests[1].path << " " << requests[1].body;
}

TEST_F(PlatformFriendsTest, AnImportNamesThePlayersAccountOnTheOtherProvider) {
    ASSERT_EQ(0, PlatformFriends::Import(kCommunityProviderBit, kFacebookProviderBit, "42", "secret"));
    // A 0 from Import does not mean that the request has reached the server yet, so the test polls
    // for it before reading the first one.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !RequestsTo(kConnections).empty(); }));
    const HttpRequestRecord request = RequestsTo(kConnections)[0];
    EXPECT_NE(request.path.find("/import"), std::string::npos) << request.path;
    EXPECT_NE((request.path + request.body).find("facebook%3A42"), std::string::npos)
        << request.path << request.body;
}

// Log-ins that the test answers.
class AnsweredLogins : public SocialConnection::Service {
public:
    // Accepts the log-in and reports nothing more, so it stays pending until the test calls
    // FinishLogin on the connection.
    bool StartLogin(uint32_t, int32_t) override { return true; }
    void Logout(uint32_t) override {}
};

// The friend manager's list on the platform: listed after a log-in, added and removed there first.
class PlatformFriendListTest : public PlatformFriendsTest {
protected:
    void SetUp() override {
        PlatformFriendsTest::SetUp();
        connection_->SetService(&logins_);
    }
    void TearDown() override {
        // The connection holds a plain pointer to logins_, so it is taken back before the session
        // is stopped.
        connection_->SetService(nullptr);
        PlatformFriendsTest::TearDown();
    }
    // Gives the keys in list order, so comparisons check the order too. A neighbour is marked:
    // "facebook:9 neighbour" against plain "twlive:f1".
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const FriendManager::FriendPtr& entry : friends_.GetAllFriends())
            keys.push_back(GetFriendKey(*entry) + (entry->IsNeighbour() ? " neighbour" : ""));
        return keys;
    }

    // Members are destroyed in reverse order: the manager goes first, then this fixture's hold on
    // the connection, and the service that the connection pointed to last.
    AnsweredLogins logins_;
    std::shared_ptr<SocialConnection> connection_ = std::make_shared<SocialConnection>();
    FriendManager friends_{connection_};
};

// The connection keeps a log-in's answer for the frame; a manager gone by then is not called back.
TEST_F(PlatformFriendListTest, ALogInThatEndsAfterItsManagerIsGoneListsNothing) {
    // The route offers a friend, so a listing wrongly started by the late log-in would have
    // something to find.
    server_.Route("GET", "/accounts/me/connections/friend*",
                  HttpReply::With(200, "[{\"credential\":\"twlive:f1\"}]"));
    bool destroyed = false;
    bool answeredAfterwards = false;
    {
        FriendManager gone(connection_);
        // The callback copies the value of destroyed at the moment it runs: being answered while
        // the manager is being destroyed is allowed, being answered after that is not.
        gone.LogInProvider(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin,
                           [&](bool) { answeredAfterwards = destroyed; });
    }
    destroyed = true;
    connection_->FinishLogin(true, kCommunityProviderBit);
    // friends_ shares the connection with the manager that is gone, so its update is the frame in
    // which the kept answer would be delivered.
    friends_.Update();
    // The client's end joins every operation it started: a listing would have been asked for by then.
    session_.Stop();
    EXPECT_FALSE(answeredAfterwards);
    EXPECT_TRUE(RequestsTo(kConnections).empty());
}

TEST_F(PlatformFriendListTest, ALogInListsTheFriendsOnThePlatformAsNeighboursAndKnownOnesStay) {
    // Of four entries only "facebook:9" is new: "twlive:f1" is already listed, "nowhere:x" names
    // no known provider and the third has no credential. The list therefore ends with two friends.
    server_.Route("GET", "/accounts/me/connections/friend*",
                  HttpReply::With(200, "[{\"credential\":\"twlive:f1\"},{\"credential\":\"nowhere:x\"},"
                                       "{\"name\":\"x\"},{\"credential\":\"facebook:9\"}]"));
    auto known = std::make_shared<Friend>("f1", kCommunityProviderBit);
    friends_.AddFriend(known);
    bool loggedIn = false;
    friends_.LogInProvider(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin,
                           [&](bool success) { loggedIn = success; });
    EXPECT_TRUE(RequestsTo(kConnections).empty()) << "nothing listed before the log-in ends";
    connection_->FinishLogin(true, kCommunityProviderBit);
    // A single update delivers the log-in's answer, which is checked at once; the listing that it
    // starts needs the further updates below.
    friends_.Update();
    EXPECT_TRUE(loggedIn);
    // Each poll runs an update as well, because the listed friends join the manager's list there
    // and waiting alone would never show them.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        friends_.Update();
        return friends_.GetAllFriends().size() == 2;
    })) << testing::PrintToString(Keys());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"twlive:f1", "facebook:9 neighbour"}));
    // Compares pointers: the friend known before the listing is still the same object, not an
    // equal one put in its place. It is not turned into a neighbour either.
    EXPECT_EQ(friends_.GetFriend("f1"), known);
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/accounts/me/connections/friend?access_token=token-me&limit=50&game=mygame");
}

TEST_F(PlatformFriendListTest, AFriendJoinsOrLeavesTheListOnlyWhenThePlatformAgrees) {
    // Only the deletion of "kept" is refused; the other requests fall through to the fixture's
    // 200.
    server_.Route("POST", "/accounts/me/connections/friend/twlive%3Akept/delete", HttpReply::With(500, ""));
    // The steps run in order on one list, so each "after" includes what the earlier steps left.
    // The result is 0 when the platform agrees, -20 when nothing was sent, and the HTTP status,
    // here 500, when the platform refuses.
    struct Case {
        const char* step;
        std::string uid;
        uint32_t provider;
        bool add;
        int32_t result;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"add", "f2", kCommunityProviderBit, true, 0, {"twlive:kept", "twlive:f2"}},
        {"add an unknown provider's", "t1", kTwitterProviderBit, true, -20, {"twlive:kept", "twlive:f2"}},
        {"delete", "f2", kCommunityProviderBit, false, 0, {"twlive:kept"}},
        {"delete one not listed", "f2", kCommunityProviderBit, false, -20, {"twlive:kept"}},
        {"delete refused", "kept", kCommunityProviderBit, false, 500, {"twlive:kept"}},
    };
    friends_.AddFriend(std::make_shared<Friend>("kept", kCommunityProviderBit));
    for (const Case& c : cases) {
        // A deletion names the friend by uid alone, so the case's provider matters only when
        // adding.
        const int32_t result = c.add ? friends_.AddPlatformFriend(kCommunityProviderBit,
                                                                  std::make_shared<Friend>(c.uid, c.provider))
                                     : friends_.DeletePlatformFriend(kCommunityProviderBit, c.uid);
        EXPECT_EQ(result, c.result) << c.step;
        EXPECT_EQ(Keys(), c.after) << c.step;
    }
    const auto requests = RequestsTo(kConnections);
    ASSERT_EQ(requests.size(), 3u) << "the unknown provider's and the unlisted one send nothing";
    EXPECT_EQ(requests[0].body, "access_token=token-me&target_credential=twlive%3Af2");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that lets a query follow "/delete".
    EXPECT_EQ(requests[1].path.rfind("/accounts/me/connections/friend/twlive%3Af2/delete", 0), 0u)
        << requests[1].path;

    ASSERT_EQ(0, friends_.ImportPlatformFriends(kCommunityProviderBit, kFacebookProviderBit, "42", "secret"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return RequestsTo(kConnections).size() == 4; }));
    EXPECT_NE(RequestsTo(kConnections)[3].path.find("/import"), std::string::npos);
}

// A platform thread's last answer may come after the frame's last update, and its thread is never
// joined: the connection's end must still be ordered after the post (the thread sanitizer checks it)
// and the answer never runs.
TEST(SocialConnectionTest, AnAnswerPostedByAThreadThatEndsUnjoinedGoesWithTheConnection) {
    // Both flags are shared and captured by value, because the detached thread may still be
    // running when the test returns.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto posted = std::make_shared<std::atomic<bool>>(false);
    {
        SocialConnection connection;
        std::thread platform([&connection, ran, posted] {
            connection.Post([ran] { ran->store(true); });
            posted->store(true, std::memory_order_relaxed); // no ordering of its own
        });
        // Joining would order the thread's work before the connection's end by itself and hide
        // whether the connection does so.
        platform.detach();
        while (!posted->load(std::memory_order_relaxed))
            std::this_thread::yield();
    }
    EXPECT_FALSE(ran->load());
}

} // namespace
