/*
 * Drives the social-network front end against a facade whose network wrappers are replaced by test
 * ones, so no real service is contacted. Requests are put into the facade's queue, some frames of
 * Update() are run, and the tests look at which handler was called, what was logged and whether
 * the queue is empty again. The facade and the community adapter are process-wide singletons; the
 * fixture fills the facade before a test and releases it afterwards. Order matters in several
 * tests: a handler is set before its request is queued, and a network is marked initialized before
 * it is asked for anything.
 */
#include "game/social/SocialNetworks.h"

#include "game/social/SocialConnection.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// More frames than one request needs, so a handler called again on a later frame would show up as
// a count above 1.
constexpr int kSocialNetworksFrames = 5;

// The test network, telling which network it was set up for.
class CountingNetwork : public TestSNSWrapper {
public:
    CountingNetwork(int network, std::vector<int>& started) : network_(network), started_(started) {}
    // Records the network and does nothing else, so started_ holds the order in which the wrappers
    // were set up.
    void init() override { started_.push_back(network_); }

private:
    int network_;
    std::vector<int>& started_;
};

class SocialNetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed in another order than the one the start test expects, so that order can't come
        // from the installation.
        for (int network : {CLIENT_SNS_TWITTER, CLIENT_SNS_FACEBOOK, CLIENT_SNS_TWLIVE})
            facade().installWrapper(network, std::make_unique<CountingNetwork>(network, started_));
    }
    // Requests and wrappers sit in the singleton; releasing it keeps one test's queue from
    // reaching the next.
    void TearDown() override { socialLib::CSingleton<ClientSNSInterface>::releaseInstance(); }
    static ClientSNSInterface& facade() { return *socialLib::CSingleton<ClientSNSInterface>::getInstance(); }
    void Frames() {
        for (int i = 0; i < kSocialNetworksFrames; ++i)
            networks_.Update();
    }

    std::vector<int> started_;
    // Members are built before SetUp() runs, so this first call of facade() comes before the
    // wrappers are installed.
    SocialNetworks networks_{facade(), std::make_shared<SocialConnection>()};
};

TEST_F(SocialNetworksTest, TheCommunityServiceFacebookAndTwitterAreSetUpInThisOrder) {
    networks_.Start();
    EXPECT_EQ(started_, (std::vector<int>{CLIENT_SNS_TWLIVE, CLIENT_SNS_FACEBOOK, CLIENT_SNS_TWITTER}));
}

TEST_F(SocialNetworksTest, ADoneRequestReachesItsHandlerOnceAndLeavesTheQueue) {
    int handled = 0;
    networks_.SetHandler(SNS_REQUEST_TYPE_UID, [&](SNSRequestState& request) {
        ++handled;
        EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
    });
    std::vector<std::string> errors;
    networks_.SetErrorHandler(
        [&](const SNSRequestState&, const std::string& message) { errors.push_back(message); });
    // Start() is not called here, so the network is marked as ready by hand before the request is
    // made.
    facade().setSNSInitialized(CLIENT_SNS_TWLIVE);
    facade().getUid(CLIENT_SNS_TWLIVE);
    Frames();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(facade().getCurrentRequest(), nullptr);
}

TEST_F(SocialNetworksTest, AFailedRequestWithoutHandlerReachesTheErrorHandlerWithItsText) {
    std::vector<std::string> errors;
    networks_.SetErrorHandler(
        [&](const SNSRequestState&, const std::string& message) { errors.push_back(message); });
    facade().addErrorRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_NAME, "ERROR: no session");
    Frames();
    EXPECT_EQ(errors, std::vector<std::string>{"ERROR: no session"});
    EXPECT_EQ(facade().getCurrentRequest(), nullptr);
}

TEST_F(SocialNetworksTest, ANetworkThatCannotReachItsServerIsSaidOfflineOnceAtWarningLevel) {
    constexpr char kRefusal[] = "TWLiveTWSocialLib:ERROR: ServerConfig failed! Because: Connection failed.";
    testsupport::LogCapture log;
    // The community service refuses twice and Facebook once. Three refusals must give two lines: 5
    // for the first network, nothing for its repeat, then 3 for Facebook.
    for (int network : {CLIENT_SNS_TWLIVE, CLIENT_SNS_TWLIVE, CLIENT_SNS_FACEBOOK}) {
        facade().addErrorRequest(network, SNS_REQUEST_TYPE_INIT_ERROR, kRefusal);
        Frames();
    }
    std::vector<std::string> said;
    for (const testsupport::LogCapture::Line& line : log.lines()) {
        EXPECT_LT(line.severity, twf::LogSeverity::Error) << line.text;
        said.push_back(line.text);
    }
    EXPECT_EQ(said,
              (std::vector<std::string>{"Social network 5 is offline\n", "Social network 3 is offline\n"}));
    EXPECT_EQ(facade().getCurrentRequest(), nullptr);
}

TEST_F(SocialNetworksTest, ALogOutDropsTheQueuedRequestsFirst) {
    int handled = 0;
    networks_.SetHandler(SNS_REQUEST_TYPE_UID, [&](SNSRequestState&) { ++handled; });
    facade().setSNSInitialized(CLIENT_SNS_TWLIVE);
    facade().getUid(CLIENT_SNS_TWLIVE);
    // No frame has run since getUid(), so the request is still waiting when the log-out comes.
    // Five frames later its handler has still not been called.
    networks_.LogOut(CLIENT_SNS_TWLIVE);
    Frames();
    EXPECT_EQ(handled, 0);
}

// The community network, noting the name its adapter holds when the log-in reaches it.
class CommunityLogins : public TestSNSWrapper {
public:
    void login(SNSRequestState& request) override {
        // The name is read at the moment of the log-in, not after it, which is what proves that
        // the adapter was filled beforehand.
        names.push_back(socialLib::CSingleton<TWLiveTWSocialLib>::getInstance()->getLiveUserName());
        request.succeed();
    }
    std::vector<std::string> names;
};

TEST_F(SocialNetworksTest, TheCommunityLogInHandsTheSettingsAccountToTheAdapterFirst) {
    constexpr char kUser[] = "FABLEMOOR_COMMUNITY_USER";
    constexpr char kPassword[] = "FABLEMOOR_COMMUNITY_PASSWORD";
    struct Case {
        const char* user;
        const char* password;
        const char* handed;
    };
    // The first case has the account in the environment; the second has none and must hand over an
    // empty name.
    for (const Case& c : {Case{"islander", "s3cret-pass", "islander"}, Case{nullptr, nullptr, ""}}) {
        auto network = std::make_unique<CommunityLogins>();
        // The facade takes ownership on the next line, so a reference is kept to read the recorded
        // names later.
        CommunityLogins& community = *network;
        facade().installWrapper(CLIENT_SNS_TWLIVE, std::move(network));
        facade().setSNSInitialized(CLIENT_SNS_TWLIVE);
        // A leftover name: if the log-in skipped the hand-over when no account is set, the second
        // case would see "earlier" instead of "".
        socialLib::CSingleton<TWLiveTWSocialLib>::getInstance()->setUserName("earlier");
        if (c.user) setenv(kUser, c.user, 1);
        if (c.password) setenv(kPassword, c.password, 1);
        testsupport::LogCapture log;
        networks_.LogIn(CLIENT_SNS_TWLIVE);
        Frames();
        // Cleared after each case, since the null case relies on both variables being absent.
        unsetenv(kUser);
        unsetenv(kPassword);
        EXPECT_EQ(community.names, std::vector<std::string>{c.handed});
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
    }
}

} // namespace
