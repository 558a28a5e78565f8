/*
 * Drives the Facebook network behind the social facade against a graph server on the loopback
 * interface. A test starts the facade, scripts answers, queues a request and pumps updates until
 * the front request finishes, then checks its state, its text and what the server recorded.
 * Keychain, user defaults and the graph host setting live outside the facade, so they carry a
 * session across a restart within a test and have to be cleared between tests. A log-in moves in
 * fixed steps: an update starts it, the main thread's turn brings it to the Facebook client, and
 * the client's answer ends it.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/Facebook/FacebookiOSTWSocialLib.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/facebook/FacebookClient.h"
#include "platform/keychain/Keychain.h"
#include "platform/network/Reachability.h"
#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using socialtest::SocialTest;
using testsupport::HttpReply;

// The appID is what the log-in dialog has to send as client_id, so a change here must be matched
// in ALogInKeepsTheTokenInTheKeychainAlone.
constexpr char kConfig[] = "<?xml version=\"1.0\"?>\n<snsconfig><iphone>"
                           "<sns name=\"Facebook\" appID=\"4242\" gameExtension=\"tw\"/>"
                           "</iphone></snsconfig>\n";
// In seconds, like wallClockSeconds(), to which it is added so that a token's expiry stays ahead
// of the clock while a test runs.
constexpr double kHour = 3600;

// Every byte value once, so that any change to the picture shows.
std::string pictureBytes() {
    std::string bytes;
    // The counter is an int because a char cannot reach 256, and a loop on one would not end.
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    // The first of the 256 bytes is zero, so whatever compares this has to go by length and not
    // treat it as a C string.
    return bytes;
}

// Passes the size along with the pointer so that zero bytes survive. Built from the pointer alone,
// the text of pictureBytes() would end before its first byte.
std::string streamText(const CMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.getSize());
}

// The graph on a trusted loopback server; a facade with Facebook initialised.
class FacebookTest : public SocialTest {
protected:
    // Stored tokens and defaults are cleared before a test calls Start(), because initialising
    // Facebook takes up what they hold. The host setting goes in at the same point; trusted_
    // already exists here, since gtest builds the fixture object before it calls SetUp().
    void SetUp() override {
        SocialTest::SetUp();
        platform::resetKeychain();
        platform::resetUserDefaults();
        platform::resetFacebook();
        platform::scriptReachability(platform::kReachabilityReachable); // whatever this machine has
        setenv(platform::FacebookClient::kGraphHostSetting, server().Address().c_str(), 1);
    }
    // The environment, the keychain and the defaults outlast the fixture object, so a token or
    // host left behind would reach the next test in the same process.
    void TearDown() override {
        SocialTest::TearDown();
        unsetenv(platform::FacebookClient::kGraphHostSetting);
        platform::resetKeychain();
        platform::resetUserDefaults();
    }

    testsupport::LoopbackHttpServer& server() { return trusted_.server(); }
    // Writes the configuration first, so that initSNS finds the network's entry and appID. The
    // returned reference is good until Restart() releases the singleton.
    ClientSNSInterface& Start() {
        WriteConfig(kConfig);
        Facade().initSNS(CLIENT_SNS_FACEBOOK);
        return Facade();
    }
    // A fresh process on what this one stored.
    ClientSNSInterface& Restart() {
        // Just the facade singleton goes. Keychain, defaults and server routes stay, so a session
        // seen afterwards must have come from storage. References taken from an earlier Start()
        // are dead from here on.
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
        return Start();
    }
    // The query string is part of the key, with its parameters in the order they are sent. That
    // lets "/?ids=1&..." and "/?ids=2&..." carry different answers within one test.
    void Answer(const std::string& pathAndQuery, const std::string& body) {
        server().Route("", pathAndQuery, HttpReply::With(200, body));
    }
    // Needs a request in the queue: getCurrentRequest() is null once the last one has been
    // removed.
    SNSRequestState& Current() { return *Facade().getCurrentRequest(); }
    platform::FacebookClient& Client() { return *platform::FacebookClient::current(); }
    // Logs in by the dialog and lets the session's answer arrive.
    void LogIn(const std::string& token) {
        // The update starts the request and the main thread's turn brings it to the client. Both
        // have to come before finishLogin, which answers a log-in that is under way.
        Facade().login(CLIENT_SNS_FACEBOOK, false);
        Facade().update();
        RunMainThread();
        Client().finishLogin(token, platform::wallClockSeconds() + kHour);
        // An ASSERT in a helper returns from the helper alone; the calling test carries on with
        // its next line after a failure here.
        ASSERT_TRUE(UpdateUntilFinished());
        ASSERT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE) << Current().m_stringResult;
        // Takes the finished log-in off the queue, so that the next request a test makes becomes
        // the current one.
        Facade().removeCurrentRequest();
    }
    // A friends request of the mode, filtering by the ids.
    void QueueFriends(int mode, const std::vector<std::string>& ids) {
        // The helper creates the request and hands it to the facade's queue in its last line,
        // keeping no pointer of its own. The mode is passed in as a parameter, which lets the
        // filter test run each of them.
        auto* request =
            new SNSRequestState(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS,
                                SNS_REQUEST_DATA_TYPE_STRING_LIST, SNS_REQUEST_STATE_PENDING);
        // The count must match the two values that follow, and the mode has to come before the
        // ids.
        request->writeParamCount(2);
        request->writeIntParam(mode);
        request->writeStringListParam(ids);
        Facade().addRequestByPriority(request);
    }

    // gtest makes a new fixture object for each test, so each starts with a server of its own.
    // Exact checks such as Requests().size() == 1 rely on no requests being left from another
    // test.
    testsupport::TrustedLoopbackServer trusted_;
};

// The answer holds four users for three ids. Users 1 and 3 have the same PNG, user 2 has a GIF and
// user 4 was not asked for, so one answer covers repeated, skipped and surplus pictures.
TEST_F(FacebookTest, UserDataAsksForTheIdsAndFetchesEveryPictureButGifsOfTheRequestedUsersOnly) {
    ClientSNSInterface& facade = Start();
    server().Route("GET", "/a.png", HttpReply::With(200, pictureBytes()));
    server().Route("GET", "/d.png", HttpReply::With(200, pictureBytes()));
    Answer("/?ids=1,2,3&fields=id,name,picture,updated_time",
           "{\"1\":{\"id\":\"1\",\"name\":\"Ann\",\"picture\":\"" + server().Url("/a.png") +
               "\",\"updated_time\":\"t1\"},"
               "\"2\":{\"id\":\"2\",\"name\":\"Bo\",\"picture\":\"" +
               server().Url("/b.gif") +
               "\",\"updated_time\":\"t2\"},"
               "\"3\":{\"id\":\"3\",\"name\":\"Cy\",\"picture\":\"" +
               server().Url("/a.png") +
               "\",\"updated_time\":\"t3\"},"
               "\"4\":{\"id\":\"4\",\"name\":\"Di\",\"picture\":\"" +
               server().Url("/d.png") + "\",\"updated_time\":\"t4\"}}");
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"1", "2", "3"}, false);
    // Pictures travel over real HTTP on another thread, so one run of updates may end before they
    // arrive. WaitUntil tries again in small steps until they have.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return UpdateUntilFinished(1); }));
    ASSERT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE) << Current().m_stringResult;
    EXPECT_EQ(server().CountRequests("GET", "/?ids=1,2,3&fields=id,name,picture,updated_time"), 1u);
    EXPECT_EQ(server().CountRequests("GET", "/b.gif"), 0u);
    // One fetch for user 1 and one for user 3: a picture is loaded per user, even when the address
    // is the same.
    EXPECT_EQ(server().CountRequests("GET", "/a.png"), 2u);
    EXPECT_EQ(server().CountRequests("GET", "/d.png"), 0u) << "user 4 was not asked for";
    const std::map<std::string, SNSUserData> users = facade.retrieveResultUserDataMap();
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users.at("1").m_fields.at("avatarUrl"), server().Url("/a.png"));
    EXPECT_EQ(users.at("1").m_fields.at("name"), "Ann");
    EXPECT_EQ(users.at("1").m_fields.at("imageChangeTimeStr"), "t1");
    EXPECT_EQ(streamText(users.at("1").m_picture), pictureBytes());
    // The GIF's address is blanked in the record as well as left unfetched. The field itself must
    // still exist, since at() throws on a missing key.
    EXPECT_EQ(users.at("2").m_fields.at("avatarUrl"), "");
    EXPECT_EQ(users.at("2").m_picture.getSize(), 0u);
}

// Pictures that take their time come while the frames go on: while the server holds a picture back,
// update after update returns and the request waits; once let go, the pictures come.
TEST_F(FacebookTest, PicturesLoadOffTheFramesThread) {
    // Shared with the server's handler, which may outlive a failed test by its wait.
    struct Hold {
        // Set by the test's thread and read by the server's handlers, hence atomic.
        std::atomic<bool> released{false};
        // Counts the picture requests that have reached the handler. Until it is above zero, an
        // update proves nothing about waiting.
        std::atomic<int> held{0};
    };
    const auto hold = std::make_shared<Hold>();
    ClientSNSInterface& facade = Start();
    server().Handle("/slow.png", [hold](const testsupport::HttpRequestRecord&) {
        ++hold->held;
        testsupport::WaitUntil([&] { return hold->released.load(); });
        return HttpReply::With(200, "picture");
    });
    std::string answer = "{";
    // For the first user the text is just "{", of length 1, so no comma is put in front; users 2
    // and 3 each get one.
    for (const char* id : {"1", "2", "3"})
        answer += std::string(answer.size() > 1 ? "," : "") + "\"" + id + "\":{\"id\":\"" + id +
                  "\",\"name\":\"N\",\"picture\":\"" + server().Url("/slow.png") +
                  "\",\"updated_time\":\"t\"}";
    Answer("/?ids=1,2,3&fields=id,name,picture,updated_time", answer + "}");
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"1", "2", "3"}, false);
    constexpr int kUpdatesWhileHeld = 3;
    int updatesWhileHeld = 0;
    // Updates made before a picture is held do not count. The counter rises by at most one per
    // pass, so it cannot jump over 3, and the wait ends after three updates that returned while a
    // picture was being held back.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        EXPECT_FALSE(UpdateUntilFinished(1)) << "finished without its pictures";
        updatesWhileHeld += hold->held > 0 ? 1 : 0;
        return updatesWhileHeld == kUpdatesWhileHeld;
    })) << "an update waited for a picture";
    // From here the handlers may answer; the second wait covers the time the pictures need to
    // arrive and be taken in by an update.
    hold->released = true;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return UpdateUntilFinished(1); }));
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_EQ(server().CountRequests("GET", "/slow.png"), 3u);
    EXPECT_EQ(streamText(facade.retrieveResultUserDataMap().at("3").m_picture), "picture");
    server().RemoveHandler("/slow.png");
}

// The id is escaped by itself before the query is put together: "&" turns into %26 and "=" into
// %3D, while the query's own separators and the commas between field names stay plain. No answer
// is scripted, so the test judges the path that was sent and not how the request ends.
TEST_F(FacebookTest, AnIdCannotAddParametersToTheQuery) {
    ClientSNSInterface& facade = Start();
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"1&fields=x"}, false);
    ASSERT_TRUE(UpdateUntilFinished());
    ASSERT_EQ(server().Requests().size(), 1u);
    EXPECT_EQ(server().Requests()[0].path, "/?ids=1%26fields%3Dx&fields=id,name,picture,updated_time");
}

// With "b" as the listed id and friends a, b, c, mode 0 keeps the listed ones (b), mode 1 keeps
// the others (a, c) and mode 2 keeps all three. The order of the server's answer is kept.
TEST_F(FacebookTest, FriendsAreFilteredByTheRequestsMode) {
    struct Case {
        int mode;
        std::vector<std::string> kept;
    };
    Start();
    Answer("/me/friends?fields=id,name,updated_time", R"({"data":[{"id":"a"},{"id":"b"},{"id":"c"}]})");
    for (const Case& c : {Case{0, {"b"}}, Case{1, {"a", "c"}}, Case{2, {"a", "b", "c"}}}) {
        QueueFriends(c.mode, {"b"});
        ASSERT_TRUE(UpdateUntilFinished()) << c.mode;
        EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE) << c.mode;
        EXPECT_EQ(Facade().retrieveResultStringList(), c.kept) << c.mode;
        // Without this the finished request would stay in front, and the next pass would read its
        // result again.
        Facade().removeCurrentRequest();
    }
}

TEST_F(FacebookTest, ReturningDuringALogInFailsItAndADoneLogInStays) {
    ClientSNSInterface& facade = Start();
    facade.login(CLIENT_SNS_FACEBOOK, true);
    facade.update();
    RunMainThread();
    ASSERT_EQ(platform::facebookAuthorizations().size(), 1u);
    // The vectors are compared whole, so the order of the permissions counts as well as their
    // names.
    EXPECT_EQ(platform::facebookAuthorizations()[0],
              (std::vector<std::string>{"publish_stream", "publish_actions", "user_likes"}));
    // The log-in is still unanswered when the game comes back, and onResume() itself fails it; no
    // update is needed in between.
    facade.onResume();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "Facebook iOS SNS ERROR: User bypassed login with multi-tasking.\n");
    facade.removeCurrentRequest();

    LogIn("T1");
    // This second log-in starts while the session of T1 stands, and its answer is delivered before
    // the game returns.
    facade.login(CLIENT_SNS_FACEBOOK, false);
    facade.update();
    RunMainThread();
    Client().finishLogin("T2", platform::wallClockSeconds() + kHour);
    // Lets the client's answer take effect first. onResume() then meets a request that is already
    // done and must leave it so; with the two swapped, this would be the failing case above.
    RunMainThread();
    facade.onResume();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
}

TEST_F(FacebookTest, ALogInKeepsTheTokenInTheKeychainAlone) {
    ClientSNSInterface& facade = Start();
    // Capturing starts before the log-in, so lines logged while the token is received and stored
    // are among those checked at the end.
    testsupport::LogCapture log;
    LogIn("SECRET-TOKEN");
    EXPECT_EQ(platform::keychainItem(FacebookiOSTWSocialLib::kTokenKey).secret, "SECRET-TOKEN");
    EXPECT_EQ(platform::userDefaultsString(FacebookiOSTWSocialLib::kTokenKey), "");
    // The expiry stays in the defaults as decimal text. atof gives 0 for an empty string, so a
    // missing value fails this check too.
    EXPECT_GT(std::atof(platform::userDefaultsString(FacebookiOSTWSocialLib::kExpirationKey).c_str()),
              platform::wallClockSeconds());
    ASSERT_EQ(platform::facebookDialogsShown().size(), 1u);
    EXPECT_EQ(platform::facebookDialogsShown()[0].action, "oauth");
    EXPECT_EQ(platform::facebookDialogsShown()[0].params.at("client_id"), "4242");
    EXPECT_TRUE(facade.isLoggedIn(CLIENT_SNS_FACEBOOK));
    ASSERT_NE(facade.getFacebookAccessToken(), nullptr);
    EXPECT_STREQ(facade.getFacebookAccessToken(), "SECRET-TOKEN");

    facade.getUid(CLIENT_SNS_FACEBOOK);
    // Setting the answer after getUid() is early enough, since the request goes out in an update
    // and not in the call that queues it.
    Answer("/me", R"({"id":"77"})");
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultString(), "77");
    // The token belongs in the Authorization header. The path is checked to be free of it, as
    // addresses are commonly written to logs.
    EXPECT_EQ(server().Requests().back().headers.at("Authorization"), "Bearer SECRET-TOKEN");
    EXPECT_EQ(server().Requests().back().path.find("SECRET"), std::string::npos);
    for (const testsupport::LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.find("SECRET-TOKEN"), std::string::npos) << line.text;
}

TEST_F(FacebookTest, ATokenLeftInTheDefaultsMovesToTheKeychainOnce) {
    // Both values go in before Start(), because the move takes place while Facebook is
    // initialised. The expiry has to lie ahead, or the token taken over would not count as a
    // session.
    platform::setUserDefaultsString(FacebookiOSTWSocialLib::kTokenKey, "OLD");
    platform::setUserDefaultsString(FacebookiOSTWSocialLib::kExpirationKey,
                                    std::to_string(platform::wallClockSeconds() + kHour));
    ClientSNSInterface& facade = Start();
    // Nothing but Start() has run by now, so it alone must have emptied the defaults and filled
    // the keychain.
    EXPECT_EQ(platform::userDefaultsString(FacebookiOSTWSocialLib::kTokenKey), "");
    EXPECT_EQ(platform::keychainItem(FacebookiOSTWSocialLib::kTokenKey).secret, "OLD");
    EXPECT_TRUE(facade.isLoggedIn(CLIENT_SNS_FACEBOOK));
}

TEST_F(FacebookTest, AfterLogOutARestartIsLoggedOut) {
    Start();
    LogIn("T");
    EXPECT_TRUE(Restart().isLoggedIn(CLIENT_SNS_FACEBOOK)); // the session survives a restart
    Facade().logout(CLIENT_SNS_FACEBOOK);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_FALSE(Facade().isLoggedIn(CLIENT_SNS_FACEBOOK));
    // A second restart shows that the log-out removed the stored token too. Had it cleared just
    // the running instance, the session would come back here, as it did after the first restart.
    ClientSNSInterface& restarted = Restart();
    EXPECT_FALSE(restarted.isLoggedIn(CLIENT_SNS_FACEBOOK));
    EXPECT_EQ(restarted.getFacebookAccessToken(), nullptr);
    restarted.getUid(CLIENT_SNS_FACEBOOK);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult,
              "ERROR: User is not logged into CLIENT_SNS_FACEBOOK SNS so they can't make request : "
              "SNS_REQUEST_TYPE_UID!\n");
}

TEST_F(FacebookTest, AStaleAnswerAfterCancellingLeavesTheNewRequestAlone) {
    ClientSNSInterface& facade = Start();
    // The two answers differ in the name, which tells them apart later. Their pictures are GIFs,
    // so no picture is fetched and the order of the answers is all that matters.
    Answer("/?ids=1&fields=id,name,picture,updated_time",
           R"({"1":{"id":"1","name":"Old","picture":"x.gif","updated_time":"t"}})");
    Answer("/?ids=2&fields=id,name,picture,updated_time",
           R"({"2":{"id":"2","name":"New","picture":"y.gif","updated_time":"t"}})");
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"1"}, false);
    facade.update(); // sent; its answer waits for the main thread's turn
    facade.cancelAllRequests();
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"2"}, false);
    facade.update();
    // The answer to the cancelled request comes in during this turn, when the request for user 2
    // is already in its place.
    RunMainThread();
    ASSERT_TRUE(UpdateUntilFinished());
    const std::map<std::string, SNSUserData> users = facade.retrieveResultUserDataMap();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.begin()->second.m_fields.at("name"), "New");
    facade.removeCurrentRequest();
    EXPECT_FALSE(facade.update()); // the cancelled one left unreported
    EXPECT_EQ(facade.getCurrentRequest(), nullptr);
}

TEST_F(FacebookTest, ACommunityFailureDuringALogInLeavesItRunning) {
    ClientSNSInterface& facade = Start();
    facade.login(CLIENT_SNS_FACEBOOK, false);
    facade.update();
    RunMainThread();
    // The community bridge is a singleton of its own, called directly here while the current
    // request belongs to Facebook.
    TWLiveTWSocialLib& community = *socialLib::CSingleton<TWLiveTWSocialLib>::getInstance();
    community.setConfigured();
    // Neither of the two failures belongs to a community request. Written to whatever request is
    // current, they would end a log-in they have nothing to do with.
    community.OnRequestFailure(85, 12345); // a trophy award sent outside any request
    community.OnNetworkError();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_RUNNING);
    // The singleton would otherwise stay configured for the tests that follow.
    socialLib::CSingleton<TWLiveTWSocialLib>::releaseInstance();
}

TEST_F(FacebookTest, ALogInCancelledOrClosedFailsWithItsText) {
    ClientSNSInterface& facade = Start();
    facade.login(CLIENT_SNS_FACEBOOK, false);
    facade.update();
    RunMainThread();
    Client().failLogin(true);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult,
              "Facebook iOS SNS ERROR: User failed to login (may have cancelled).\n");
    // Lets a caller tell a cancelled log-in from other failures without comparing texts.
    EXPECT_TRUE(Current().m_userCancelled);
    facade.removeCurrentRequest();

    facade.login(CLIENT_SNS_FACEBOOK, false);
    facade.update();
    RunMainThread();
    // Closing the dialog takes another route than failLogin() and ends with a text of its own,
    // though the request is the same.
    Client().closeDialog();
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult, "Facebook iOS SNS ERROR: User canceled the post dialog.\n");
}

TEST_F(FacebookTest, APostCarriesTheDefaultCaptionAndAnActionOnlyWithALabel) {
    ClientSNSInterface& facade = Start();
    Answer("/me/feed", "{}");
    // The last two arguments are the action's label and the caption. This post gives neither, so
    // the caption falls back to the default and no actions field is sent.
    facade.postMessageToWallWithoutDialog(CLIENT_SNS_FACEBOOK, "hi", "L", "T", "P", "D", "", "");
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    ASSERT_EQ(server().Requests().size(), 1u);
    const std::string form = server().Requests()[0].body;
    // The form is percent-encoded, with a space as %20 and not as a plus sign.
    EXPECT_NE(form.find("caption=by%20Tarnwick"), std::string::npos) << form;
    EXPECT_NE(form.find("description=D"), std::string::npos) << form;
    EXPECT_EQ(form.find("actions="), std::string::npos) << form;
    facade.removeCurrentRequest();
    facade.postMessageToWallWithoutDialog(CLIENT_SNS_FACEBOOK, "hi", "L", "T", "P", "D", "Play", "Game");
    ASSERT_TRUE(UpdateUntilFinished());
    const std::string second = server().Requests()[1].body;
    EXPECT_NE(second.find("caption=Game"), std::string::npos) << second;
    // Unescaped, the value is {"link":"L","name":"Play"}: the action points to the post's own link
    // and carries the label.
    EXPECT_NE(second.find("actions=%7B%22link%22%3A%22L%22%2C%22name%22%3A%22Play%22%7D"), std::string::npos)
        << second;
}

TEST_F(FacebookTest, DamagedAnswersFailTheirRequest) {
    struct Case {
        const char* name;
        const char* body;
    };
    ClientSNSInterface& facade = Start();
    // The answers break at different depths: a text cut inside a string, a missing field, a
    // picture of the wrong type, a top level that is no object, and no JSON at all. Each must end
    // its request with the same text, so a partly read user does not pass as a result.
    for (const Case& c :
         {Case{"cut", R"({"1":{"id":"1","na)"}, Case{"no name", R"({"1":{"id":"1"}})"},
          Case{"picture object", R"({"1":{"id":"1","name":"A","picture":{"data":1},"updated_time":"t"}})"},
          Case{"array", "[1,2]"}, Case{"not json", "<html>"}}) {
        Answer("/?ids=1&fields=id,name,picture,updated_time", c.body);
        facade.getUserData(CLIENT_SNS_FACEBOOK, {"1"}, false);
        ASSERT_TRUE(UpdateUntilFinished()) << c.name;
        EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR) << c.name;
        EXPECT_EQ(Current().m_stringResult, "Facebook iOS SNS ERROR: The answer could not be read.\n")
            << c.name;
        facade.removeCurrentRequest();
    }
}

TEST_F(FacebookTest, WithoutAGraphHostARequestFailsAsOffline) {
    // Takes back what SetUp() set, and does so before Start(). TearDown() unsets it once more,
    // which does no harm for a name that is not there.
    unsetenv(platform::FacebookClient::kGraphHostSetting);
    ClientSNSInterface& facade = Start();
    facade.getUserData(CLIENT_SNS_FACEBOOK, {"1"}, false);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult, "The network is offline.");
    // The server is running and would have recorded a call, so the empty list shows that the
    // request failed without reaching it.
    EXPECT_TRUE(server().Requests().empty());
}

} // namespace
