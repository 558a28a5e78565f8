// The review page's address asked of the ad server on a loopback HTTPS server: only a web address is
// opened, and a server that does not answer holds the frame a bounded time.
#include "PlatformSession.h"
#include "support/game/GameDoubles.h"

#include "game/social/PromotionLinks.h"
#include "platform/url/Url.h"
#include "support/AppFixture.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;

constexpr char kReviewRedirect[] = "/redir/*";
// The longest wait the frame may see, with room for a loaded machine.
constexpr auto kMostWait = std::chrono::seconds(8);

class ReviewLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetOpenedUrls();
        // The game exists before the session starts and is destroyed after it has stopped.
        game_ = new gametest::TestGame();
        setenv("FABLEMOOR_AD_SERVER", server_.Url("").c_str(), 1);
        session_.Start();
    }
    void TearDown() override {
        // A test may leave an answer held back; it is let go first, before the session is stopped.
        server_.ReleaseStalls();
        unsetenv("FABLEMOOR_AD_SERVER");
        session_.Stop();
        game_->destroy();
        platform::resetOpenedUrls();
    }

    testsupport::AppEnvironment environment_;
    gametest::PlatformSession session_;
    testsupport::LoopbackHttpServer& server_ = session_.server();
    gametest::TestGame* game_ = nullptr;
};

TEST_F(ReviewLinkTest, TheReviewRedirectIsAskedForAndAWebAddressAnswerOpened) {
    // The newline after the address must not reach the opened one, which is compared exactly
    // below.
    server_.Route("POST", kReviewRedirect, HttpReply::With(200, server_.Url("/review") + "\n"));
    // The call returns only when the answer has been handled or given up, so the checks need no
    // waiting.
    OpenReviewLink();
    const auto requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    const std::string& asked = requests.back().path;
    EXPECT_EQ(asked.compare(0, 7, "/redir/"), 0) << asked;
    // Each part is looked for on its own, so their order in the link is free.
    for (const char* part : {"t=review", "ctg=GAME_REVIEW", "op=IPHO"})
        EXPECT_NE(asked.find(part), std::string::npos) << part << " in " << asked;
    EXPECT_EQ(platform::openedUrls(), std::vector<std::string>{server_.Url("/review")});
}

TEST_F(ReviewLinkTest, AnAnswerOfAnotherSchemeOpensNothing) {
    // The record is not reset between answers, so it must stay empty through all three.
    for (const char* answer : {"javascript:alert(1)", "file:///etc/passwd", ""}) {
        server_.Route("POST", kReviewRedirect, HttpReply::With(200, answer));
        OpenReviewLink();
        EXPECT_TRUE(platform::openedUrls().empty()) << answer;
    }
}

TEST_F(ReviewLinkTest, ASilentServerLetsTheFrameGoOnInTimeAndNothingOpens) {
    HttpReply silent = HttpReply::With(200, server_.Url("/late"));
    // With 0 the server holds the answer from its very beginning, so the client gets nothing to
    // read.
    silent.stallAfter = 0;
    server_.Route("POST", kReviewRedirect, silent);
    const auto start = std::chrono::steady_clock::now();
    OpenReviewLink();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
    // Shows without any further wait that the request did arrive and was held, so the empty record
    // below is not due to a link never asked for.
    EXPECT_TRUE(server_.WaitForStall(0)) << "the server held its answer";
    EXPECT_TRUE(platform::openedUrls().empty());
}

} // namespace
