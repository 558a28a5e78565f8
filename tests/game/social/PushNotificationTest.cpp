// The push manager against the services platform and an ad server on one loopback HTTPS server.
#include "PlatformSession.h"
#include "support/game/GameDoubles.h"

#include "game/social/PushNotificationManager.h"
#include "game/social/UrlFetcher.h"
#include "platform/url/Url.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// A token is the last segment of its endpoint's path, so each token constant goes with the path
// constant that follows it.
constexpr char kToken[] = "00ab12cdef";
constexpr char kEndpointPath[] = "/transports/apns/endpoints/00ab12cdef";
constexpr char kOtherToken[] = "ff01";
constexpr char kOtherEndpointPath[] = "/transports/apns/endpoints/ff01";
constexpr char kRedirect[] = "/redir/*";

class PushNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetOpenedUrls();
        // The push manager is a singleton that outlives the test, so it is cleared here and again
        // in TearDown; otherwise a token or a fetch would carry over into the next test.
        push().Clear();
        game_ = new gametest::TestGame();
        // The ad server's address comes from the process environment. Pointing it at the loopback
        // server's root sends the redirect requests there, and TearDown unsets it for later tests.
        setenv("FABLEMOOR_AD_SERVER", server_.Url("").c_str(), 1);
        // No user is named, so the client is initialised without a community log-in and
        // registrations go out with the device's token.
        session_.Start();
    }
    void TearDown() override {
        push().Clear();
        unsetenv("FABLEMOOR_AD_SERVER");
        session_.Stop();
        game_->destroy();
        platform::resetOpenedUrls();
    }

    static PushNotificationManager& push() { return *PushNotificationManager::GetInstance(); }

    // The maps are allocated for the notification call that takes the pointer; the tests do not
    // delete them.
    static RemoteNotificationMaps* Promotion(const std::string& code) {
        auto* maps = new RemoteNotificationMaps();
        maps->topLevel = {{"type", "igpcode"}, {"igpcode", code}};
        return maps;
    }
    size_t Count(const std::string& method, const std::string& path) const {
        return server_.CountRequests(method, path);
    }
    // Both conditions are needed: the manager keeps a finished fetch until its link is opened, so
    // a fetch must be held and no longer be running. It does not tell success from failure.
    bool WaitForFetch() {
        return testsupport::WaitUntil([] {
            return push().IsFetchingPromotion() && push().GetPromotionFetchState() != UrlFetcher::kRunning;
        });
    }

    testsupport::AppEnvironment environment_;
    gametest::PlatformSession session_;
    testsupport::LoopbackHttpServer& server_ = session_.server();
    gametest::TestGame* game_ = nullptr;
};

// The platform gives the token again on every registration request; a new token is registered too.
TEST_F(PushNotificationTest, ATokenIsRegisteredOnceAsTheDevicesApnsEndpoint) {
    server_.Route("POST", kEndpointPath, HttpReply::With(200, ""));
    server_.Route("POST", kOtherEndpointPath, HttpReply::With(200, ""));
    push().SetDeviceToken(kToken);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Count("POST", kEndpointPath) == 1; }));
    // The repeated token must send nothing, while the new one right after it must register, which
    // shows that the repetition is judged by value and not by a flag set once.
    push().SetDeviceToken(kToken);
    push().SetDeviceToken(kOtherToken);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Count("POST", kOtherEndpointPath) == 1; }));
    // The client's end joins every operation it started: a second registration would have come by then.
    session_.Stop();
    // Counted only after the session has stopped, so a late second request could not be missed.
    EXPECT_EQ(Count("POST", kEndpointPath), 1u);
    for (const HttpRequestRecord& request : server_.Requests())
        if (request.path == kEndpointPath) {
            EXPECT_NE(request.body.find("locale=en"), std::string::npos) << request.body;
            EXPECT_NE(request.body.find("access_token=device-token"), std::string::npos) << request.body;
        }
    EXPECT_EQ(push().GetDeviceToken(), kOtherToken);
}

TEST_F(PushNotificationTest, AFailedRegistrationPrintsItsCode) {
    testsupport::LogCapture log;
    // The HTTP status becomes the code in the message, so a 500 here is looked for as "endpoint:
    // 500".
    server_.Route("POST", kEndpointPath, HttpReply::With(500, ""));
    push().SetDeviceToken(kToken);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        for (const std::string& line : log.textsOf(twf::kStandardOutput))
            if (line.find("Error registering endpoint: 500") != std::string::npos) return true;
        return false;
    }));
}

TEST_F(PushNotificationTest, AnInactivePromotionAsksTheAdServerForTheResumeCategory) {
    server_.Route("POST", kRedirect, HttpReply::With(200, server_.Url("/x")));
    // The first argument is true for a game that is not active, which selects the category PUSH_R;
    // the tests below pass false.
    push().OnRemoteNotification(true, Promotion("XYZ"));
    ASSERT_TRUE(WaitForFetch());
    const auto requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    // The newest request is taken because the session may have sent others before it.
    const std::string& link = requests.back().path;
    // 7 is the length of "/redir/", so this compares just the beginning of the path.
    EXPECT_EQ(link.compare(0, 7, "/redir/"), 0) << link;
    EXPECT_NE(link.find("ctg=PUSH_R"), std::string::npos) << link;
    // The closing "&" marks the end of the value, so a longer code such as "XYZ1" would not pass.
    EXPECT_NE(link.find("game=XYZ&"), std::string::npos) << link;
}

// Only a web address that the ad server answers is opened; a script or another scheme is not.
TEST_F(PushNotificationTest, OnlyAWebAddressAnsweredByTheAdServerIsOpened) {
    struct Case {
        std::string answer;
        bool opened;
    };
    // Both http and https count as web addresses. A trailing newline is tolerated, but "https:"
    // without its slashes is refused, and an empty answer opens nothing.
    const Case cases[] = {{server_.Url("/x"), true},
                          {"http://127.0.0.1/offer\n", true},
                          {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false},
                          {"game://buy?all", false},
                          {"https:no-slashes", false},
                          {"", false}};
    for (const Case& c : cases) {
        // The record of opened addresses accumulates, so it is emptied for each case to let the
        // count of one hold.
        platform::resetOpenedUrls();
        server_.Route("POST", kRedirect, HttpReply::With(200, c.answer));
        push().OnRemoteNotification(false, Promotion("XYZ"));
        ASSERT_TRUE(WaitForFetch()) << c.answer;
        push().OpenPromotionLink();
        const auto& opened = platform::openedUrls();
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.answer;
            EXPECT_EQ(opened[0].find_first_of("\r\n"), std::string::npos);
        } else {
            EXPECT_TRUE(opened.empty()) << c.answer;
        }
        // The fetch and its link are gone whether or not the address was opened, so a second call
        // could not open it again.
        EXPECT_FALSE(push().IsFetchingPromotion()) << "the fetch is dropped";
        EXPECT_EQ(push().GetPromotionLink(), "");
    }
}

TEST_F(PushNotificationTest, ASecondPromotionDropsTheFetchOfTheFirst) {
    HttpReply stalled = HttpReply::With(200, server_.Url("/first"));
    // Holding the first answer back unfinished keeps its fetch running when the second promotion
    // arrives.
    stalled.stallAfter = 3;
    server_.Route("POST", "/redir/*game=FIRST*", stalled);
    server_.Route("POST", "/redir/*game=SECOND*", HttpReply::With(200, server_.Url("/second")));
    push().OnRemoteNotification(false, Promotion("FIRST"));
    // Waits until the first request has really reached the server; otherwise the second promotion
    // might replace a fetch that had not begun.
    ASSERT_TRUE(server_.WaitForStall(20000));
    push().OnRemoteNotification(false, Promotion("SECOND"));
    // Lets the first answer go on, so that it could arrive late; the one opened address must still
    // be the second's.
    server_.ReleaseStalls();
    ASSERT_TRUE(WaitForFetch());
    push().OpenPromotionLink();
    EXPECT_EQ(platform::openedUrls(), std::vector<std::string>{server_.Url("/second")});
}

TEST_F(PushNotificationTest, TheLaunchPromotionIsFetchedWhenTheLoadingAsks) {
    server_.Route("POST", kRedirect, HttpReply::With(200, server_.Url("/x")));
    push().HandleLaunchPromotion();
    EXPECT_FALSE(push().IsFetchingPromotion()) << "not launched from a promotion";
    // This call only remembers the promotion; the fetch begins with the HandleLaunchPromotion that
    // follows.
    push().OnLaunchRemoteNotification(new StringMap{{"type", "igpcode"}, {"igpcode", "LAUNCH"}});
    push().HandleLaunchPromotion();
    ASSERT_TRUE(WaitForFetch());
    EXPECT_NE(server_.Requests().back().path.find("game=LAUNCH&"), std::string::npos);
}

} // namespace
