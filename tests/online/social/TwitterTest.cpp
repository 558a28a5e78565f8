/*
 * Drives the Twitter network through the social facade against a scripted client. A test queues a
 * request with a facade call, an update sends it to the client, and the test then plays the
 * client's answer by delivering a delegate callback that carries the identifier of the sent call.
 * The run loop must turn before the effect is seen, which UpdateUntilFinished does between
 * updates. A finished request stays at the head of the queue for inspection until
 * removeCurrentRequest. The keychain holds the sign-in data that decides how a facade starts.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/Twitter/TwitterSNSWrapper.h"
#include "online/tw_social_lib/src/Twitter/TwitteriOSTWSocialLib.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/network/Reachability.h"
#include "platform/twitter/TwitterClient.h"
#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::TwitterClient;
using platform::TwitterClientDelegate;
using socialtest::SocialTest;

// Both parts come back in later expectations: the token as "OAuth abc" in the Authorization
// header, and the screen name as the argument "me" of the friends call.
constexpr char kStoredToken[] = "token=abc&screen_name=me";

class TwitterTest : public SocialTest {
protected:
    // The base goes first because it resets reachability, which would undo the scripting below.
    // The keychain and the user defaults are cleared here because the base fixture does not do it.
    void SetUp() override {
        SocialTest::SetUp();
        platform::resetKeychain();
        platform::resetUserDefaults();
        platform::scriptReachability(platform::kReachabilityReachable);
    }
    void TearDown() override {
        // The base releases the facade first, so the stores are cleared after anything that still
        // uses them has gone.
        SocialTest::TearDown();
        platform::resetKeychain();
        platform::resetUserDefaults();
    }

    // The facade with Twitter, its automatic sign-in run.
    ClientSNSInterface& Start() { return FacadeWith({"Twitter"}); }
    ClientSNSInterface& StartSignedIn() {
        // The token has to be stored before Start, because the automatic sign-in runs during
        // initialisation. It sends one verification call, and answering that call completes the
        // sign-in.
        platform::storeKeychainItem(TwitteriOSTWSocialLib::kOAuthDataKey, {"", kStoredToken});
        ClientSNSInterface& facade = Start();
        Client().deliver([this](TwitterClientDelegate& to) { to.requestSucceeded(LastSent().identifier); });
        RunMainThread();
        return facade;
    }
    TwitterClient& Client() { return *TwitterClient::current(); }
    // Needs at least one call already sent, as back() on an empty list is undefined. Tests copy
    // the identifier out so that a callback can capture it by value.
    const TwitterClient::Sent& LastSent() { return Client().sent().back(); }
    // Dereferences the head of the queue, so a request must be queued. It still works after that
    // request has finished, until it is removed.
    SNSRequestState& Current() { return *Facade().getCurrentRequest(); }
    // Queues a request the facade has no call for.
    SNSRequestState& Queue(SNSRequestHandler handler, SNSRequestTypeEnum type) {
        // The facade is handed the raw pointer, while the caller keeps a reference for writing
        // parameters. They must be written before the next update, which starts the request.
        auto* request = new SNSRequestState(CLIENT_SNS_TWITTER, handler, type, SNS_REQUEST_DATA_TYPE_NONE,
                                            SNS_REQUEST_STATE_PENDING);
        Facade().addRequestByPriority(request);
        return *request;
    }
};

TEST_F(TwitterTest, EveryAutomaticSignInBranchInitialisesTwitterWithItsLine) {
    struct Case {
        const char* name;
        bool reachable;
        const char* stored;
        int verification; // -1 none sent, 0 fails, 1 succeeds
        const char* line;
        bool loggedIn;
    };
    // The cases follow the order in which a sign-in can stop: no network, no token, a token that
    // cannot be used, a token the service refuses, and success. Only the last two get as far as
    // sending a verification.
    const Case cases[] = {
        {"offline", false, kStoredToken, -1,
         "Twitter iOS SNS: Twitter initialized, auto login failed (no internet connection).\n", false},
        {"no token", true, "", -1,
         "Twitter iOS SNS: Twitter initialized, auto login failed (no token stored user needs to "
         "authorize).\n",
         false},
        {"unusable token", true, "garbage", -1,
         "Twitter iOS SNS: Twitter initialized, auto login failed (authorization/token failed).\n", false},
        {"refused token", true, kStoredToken, 0,
         "Twitter iOS SNS: Twitter initialized, auto login failed (verify token failed).\n", false},
        {"verified", true, kStoredToken, 1, "Twitter iOS SNS: Twitter initialized, auto login succeeded.\n",
         true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh facade and clean stores, so the fixture's SetUp and TearDown are
        // called by hand inside the loop, in addition to the calls the framework makes around the
        // whole test.
        SetUp();
        platform::scriptReachability(c.reachable ? platform::kReachabilityReachable : 0u);
        if (*c.stored) platform::storeKeychainItem(TwitteriOSTWSocialLib::kOAuthDataKey, {"", c.stored});
        // Capturing has to begin before Start, because the branches that send nothing log their
        // line during initialisation.
        testsupport::LogCapture log;
        ClientSNSInterface& facade = Start();
        if (c.verification >= 0) {
            // While the verification is unanswered the network does not count as initialised; a
            // failed answer completes initialisation just as a successful one does.
            EXPECT_FALSE(facade.isSNSInitialized(CLIENT_SNS_TWITTER)) << c.name;
            ASSERT_EQ(Client().sent().size(), 1u) << c.name;
            const std::string id = LastSent().identifier;
            if (c.verification)
                Client().deliver([id](TwitterClientDelegate& to) { to.requestSucceeded(id); });
            else
                Client().deliver(
                    [id](TwitterClientDelegate& to) { to.requestFailed(id, platform::TwitterError{"401"}); });
            RunMainThread();
        }
        EXPECT_TRUE(facade.isSNSInitialized(CLIENT_SNS_TWITTER)) << c.name;
        EXPECT_TRUE(log.contains(twf::kStandardOutput, c.line)) << c.name;
        EXPECT_EQ(TwitteriOSTWSocialLib::instance()->isLoggedIn(), c.loggedIn) << c.name;
        // Whatever the branch, the stored token must not appear in any captured line.
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_EQ(line.text.find("token=abc"), std::string::npos) << line.text;
        // A refused token is erased together with the cookies, so the next start does not try it
        // again.
        if (c.verification == 0) {
            EXPECT_EQ(platform::keychainItem(TwitteriOSTWSocialLib::kOAuthDataKey).secret, "") << c.name;
            EXPECT_EQ(Client().cookieClears(), 1) << c.name;
        }
        TearDown();
    }
}

TEST_F(TwitterTest, OAuthDataLeftInTheDefaultsMovesToTheKeychainOnce) {
    // Sign-in data found in the user defaults is moved: the old entry ends up empty and the
    // keychain holds the same text. The single verification call shows that the moved token is
    // used in the same start.
    platform::setUserDefaultsString(TwitteriOSTWSocialLib::kOAuthDataKey, kStoredToken);
    Start();
    EXPECT_EQ(platform::userDefaultsString(TwitteriOSTWSocialLib::kOAuthDataKey), "");
    EXPECT_EQ(platform::keychainItem(TwitteriOSTWSocialLib::kOAuthDataKey).secret, kStoredToken);
    ASSERT_EQ(Client().sent().size(), 1u);
    EXPECT_EQ(LastSent().call, TwitterClient::Call::Verify);
}

TEST_F(TwitterTest, CancellingTheSignInScreenFailsTheLogInAsTheUsersChoice) {
    ClientSNSInterface& facade = Start();
    facade.login(CLIENT_SNS_TWITTER, false);
    // With no token stored, Start leaves the user signed out. The update begins the log-in, and
    // the screen is there once the run loop has turned.
    facade.update();
    RunMainThread();
    ASSERT_NE(platform::TwitterSignInScreen::current(), nullptr);
    EXPECT_TRUE(TwitteriOSTWSocialLib::instance()->isShown());
    platform::TwitterSignInScreen::current()->cancel();
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "Twitter iOS SNS Error: Authentication canceled!");
    // Cancelling ends in the error state like other failures, so this flag is what lets a caller
    // tell the user's own choice from a real fault.
    EXPECT_TRUE(Current().m_userCancelled);
    EXPECT_FALSE(TwitteriOSTWSocialLib::instance()->isShown());
}

TEST_F(TwitterTest, SigningInOnTheScreenStoresTheDataAndFinishesTheLogIn) {
    ClientSNSInterface& facade = Start();
    facade.login(CLIENT_SNS_TWITTER, false);
    facade.update();
    RunMainThread();
    platform::TwitterSignInScreen::current()->signIn("me", kStoredToken);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_TRUE(facade.isLoggedIn(CLIENT_SNS_TWITTER));
    // The data handed over by the screen is stored unchanged, which is what a later automatic
    // sign-in reads.
    EXPECT_EQ(platform::keychainItem(TwitteriOSTWSocialLib::kOAuthDataKey).secret, kStoredToken);
}

TEST_F(TwitterTest, APostSendsTheMessageWithTheLinksTag) {
    struct Case {
        const char* message;
        const char* link;
        const char* form;
    };
    testsupport::TrustedLoopbackServer trusted;
    // Posts in this test travel over HTTP to a loopback server, so no client callback is delivered
    // by hand; the updates wait for the server's reply.
    trusted.server().Route("POST", TwitterClient::kStatusPath, testsupport::HttpReply::With(200, "{}"));
    setenv(TwitterClient::kApiHostSetting, trusted.server().Address().c_str(), 1);
    ClientSNSInterface& facade = StartSignedIn();
    // The form body is percent-encoded: %20 is a space, %23 a hash sign and %3A a colon. With the
    // link "L" the message gains a tag that ends in the link; with an empty link, "msg" is sent as
    // it is.
    for (const Case& c : {Case{"msg", "L", "status=msg%20%23Tarnwick.%20App%20Store%3A%20L"},
                          Case{"msg", "", "status=msg"}}) {
        facade.postMessageToWallWithoutDialog(CLIENT_SNS_TWITTER, c.message, c.link, "t", "p", "d", "a", "g");
        ASSERT_TRUE(UpdateUntilFinished()) << c.link;
        EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE) << Current().m_stringResult;
        EXPECT_EQ(trusted.server().Requests().back().body, c.form);
        EXPECT_EQ(trusted.server().Requests().back().headers.at("Authorization"), "OAuth abc");
        // The finished request has to leave the head of the queue, or the next round would look at
        // this result again.
        facade.removeCurrentRequest();
    }
    // The count is taken before the empty message is posted, so that an unchanged count proves the
    // post was rejected without reaching the server.
    const size_t sent = trusted.server().Requests().size();
    facade.postMessageToWallWithoutDialog(CLIENT_SNS_TWITTER, "", "L", "t", "p", "d", "a", "g");
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult, "Twitter iOS SNS Error: No message for publish message!");
    EXPECT_EQ(trusted.server().Requests().size(), sent);
    facade.removeCurrentRequest();

    // Once the host setting is gone the same signed-in client reports being offline, so the
    // setting is not just read once at start.
    unsetenv(TwitterClient::kApiHostSetting);
    facade.postMessageToWallWithoutDialog(CLIENT_SNS_TWITTER, "msg", "", "t", "p", "d", "a", "g");
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult, "The network is offline.");
}

TEST_F(TwitterTest, AnswersForOtherRequestsOrWithoutDataLeaveNoStrayResult) {
    ClientSNSInterface& facade = StartSignedIn();
    facade.likeObject(CLIENT_SNS_TWITTER, "a", "b");
    facade.update();
    const std::string id = LastSent().identifier;
    // An answer is matched to a request by its identifier, so a failure under an unknown one must
    // not end the running request.
    Client().deliver(
        [](TwitterClientDelegate& to) { to.requestFailed("request-999", platform::TwitterError{"x"}); });
    RunMainThread();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_RUNNING); // a failure of no call of this request
    // The identifier is right this time but there is no data. That ends the request as an error,
    // and the boolean result stays false.
    Client().deliver([id](TwitterClientDelegate& to) { to.miscInfoReceived(std::nullopt, id); });
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "Twitter iOS SNS Error: miscInfoReceived contained no data!");
    EXPECT_FALSE(Current().m_boolResult);
}

TEST_F(TwitterTest, LoggingOutWhileSignedOutStillClearsAndFinishes) {
    // A stored text that cannot be used leaves the user signed out but still in the keychain, so
    // there is something for the log-out to clear.
    platform::storeKeychainItem(TwitteriOSTWSocialLib::kOAuthDataKey, {"", "garbage"});
    ClientSNSInterface& facade = Start();
    facade.logout(CLIENT_SNS_TWITTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_EQ(platform::keychainItem(TwitteriOSTWSocialLib::kOAuthDataKey).secret, "");
    EXPECT_EQ(Client().cookieClears(), 1);
}

TEST_F(TwitterTest, ACallTheClientRefusesFailsAtOnce) {
    ClientSNSInterface& facade = StartSignedIn();
    // Refusing is switched on after the sign-in, since the verification is itself a client call
    // and would be refused too.
    Client().setRefusing(true);
    facade.getName(CLIENT_SNS_TWITTER);
    facade.update();
    // A single update is enough here: the refusal is known when the call is made, so no callback
    // or run loop turn is needed.
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "Twitter iOS SNS Error: The Twitter client refused the request!");
}

TEST_F(TwitterTest, WithoutUserInfoTheRequestFailsWhateverItAsked) {
    ClientSNSInterface& facade = StartSignedIn();
    // Sends the queued request, answers it without user info and removes it, so the next one can
    // take the head of the queue. The type only labels failures. A failed ASSERT leaves just this
    // lambda, not the test.
    const auto noInfo = [this](SNSRequestTypeEnum type) {
        Facade().update();
        const std::string id = LastSent().identifier;
        Client().deliver([id](TwitterClientDelegate& to) { to.userInfoReceived(std::nullopt, id); });
        ASSERT_TRUE(UpdateUntilFinished()) << type;
        EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR) << type;
        EXPECT_EQ(Current().m_stringResult, "Twitter iOS SNS Error: userInfoReceived contained no data!")
            << type;
        Facade().removeCurrentRequest();
    };
    facade.getUserData(CLIENT_SNS_TWITTER, {"1"}, false);
    noInfo(SNS_REQUEST_TYPE_USER_DATA);
    facade.getUserNames(CLIENT_SNS_TWITTER, {"1"});
    noInfo(SNS_REQUEST_TYPE_USER_NAMES);
    facade.like(CLIENT_SNS_TWITTER, "someone");
    noInfo(SNS_REQUEST_TYPE_LIKE);
    facade.getName(CLIENT_SNS_TWITTER);
    noInfo(SNS_REQUEST_TYPE_NAME);
}

TEST_F(TwitterTest, AnEmptyUserArrayFailsANameRequestAndUsersFillUserData) {
    ClientSNSInterface& facade = StartSignedIn();
    facade.getName(CLIENT_SNS_TWITTER);
    facade.update();
    std::string id = LastSent().identifier;
    // An empty array is different from no data at all: the answer is present but holds no user to
    // take a name from, and the name request still fails.
    Client().deliver(
        [id](TwitterClientDelegate& to) { to.userInfoReceived(std::vector<platform::TwitterRecord>{}, id); });
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    facade.removeCurrentRequest();

    facade.getUserNames(CLIENT_SNS_TWITTER, {"1", "2"});
    facade.update();
    // Both ids go out in one call, as separate arguments in the order given.
    EXPECT_EQ(LastSent().arguments, (std::vector<std::string>{"1", "2"}));
    id = LastSent().identifier;
    Client().deliver([id](TwitterClientDelegate& to) {
        to.userInfoReceived(std::vector<platform::TwitterRecord>{{{"id", "1"}, {"name", "Ann"}},
                                                                 {{"id", "2"}, {"name", "Bo"}}},
                            id);
    });
    ASSERT_TRUE(UpdateUntilFinished());
    // Each record adds one entry, with its "id" as the key and its "name" as the value.
    EXPECT_EQ(facade.retrieveResultStringMap(),
              (std::map<std::string, std::string>{{"1", "Ann"}, {"2", "Bo"}}));
}

TEST_F(TwitterTest, FriendIdsAreFilteredAndAFollowCheckReadsFriends) {
    ClientSNSInterface& facade = StartSignedIn();
    SNSRequestState& friends = Queue(&SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS);
    friends.writeParamCount(2);
    // Mode 1 asks for the friends who are not in the given list: of the ids 1, 2 and 3 in the
    // answer, 2 is given, so 1 and 3 remain.
    friends.writeIntParam(1);
    friends.writeStringListParam({"2"});
    facade.update();
    EXPECT_EQ(LastSent().arguments, (std::vector<std::string>{"me", "-1"}));
    std::string id = LastSent().identifier;
    Client().deliver([id](TwitterClientDelegate& to) {
        // The success notice arrives ahead of the JSON for the same identifier, and the result
        // must still hold the ids read from that JSON.
        to.requestSucceeded(id);
        to.jsonDataReceived(id, R"({"ids":[1,2,3]})");
    });
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultStringList(), (std::vector<std::string>{"1", "3"}));
    facade.removeCurrentRequest();

    facade.likeObject(CLIENT_SNS_TWITTER, "a", "b");
    facade.update();
    id = LastSent().identifier;
    Client().deliver([id](TwitterClientDelegate& to) {
        // The record's "friends" value becomes the boolean result of the follow check, which
        // isObjectLiked then reads.
        to.miscInfoReceived(std::vector<platform::TwitterRecord>{{{"friends", "true"}}}, id);
    });
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_TRUE(facade.isObjectLiked(CLIENT_SNS_TWITTER, ""));
}

TEST_F(TwitterTest, UserNamesOfMoreThanAHundredIdsAreRefused) {
    ClientSNSInterface& facade = StartSignedIn();
    // At 101 ids the request is one over the cap of 100. It fails as a whole; the list is not cut
    // short or split over several calls.
    facade.getUserNames(CLIENT_SNS_TWITTER, std::vector<std::string>(101, "x"));
    const size_t sent = Client().sent().size();
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult,
              "TwitterSNSWrapper ERROR: All user data requests on Twitter are capped to 100, "
              "so even for getUserNames you will have to handle this.");
    EXPECT_EQ(Client().sent().size(), sent);
}

TEST_F(TwitterTest, TheConsumerSettingsWinOverTheConfiguration) {
    // Written out by hand because iphoneConfig gives an entry nothing but a name. FacadeWith would
    // overwrite this file, so the network is initialised directly below.
    WriteConfig("<snsconfig><iphone><sns name=\"Twitter\" consumerKey=\"fileKey\" "
                "consumerSecret=\"fileSecret\"/></iphone></snsconfig>");
    setenv("FABLEMOOR_TWITTER_CONSUMER_KEY", "settingKey", 1);
    Facade().initSNS(CLIENT_SNS_TWITTER);
    // The choice is made for each value on its own: the key comes from the environment, while the
    // secret, which has no setting here, comes from the file.
    EXPECT_EQ(Client().consumerKey(), "settingKey");
    EXPECT_EQ(Client().consumerSecret(), "fileSecret");
    // The environment variable and the two consumer values outlast the facade, so they are put
    // back by hand for the tests that follow.
    unsetenv("FABLEMOOR_TWITTER_CONSUMER_KEY");
    setTwitterConsumerKey("");
    setTwitterConsumerSecret("");
}

} // namespace
