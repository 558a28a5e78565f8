// The community portal's requests against servers that do not play fair, and its stored log-in,
// which goes to an HTTPS portal only.
#include "PortalFixture.h"
#include "online/twlive/OnlineAccountManager.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"

#include <chrono>
#include <functional>

namespace portaltest {
namespace {

using testsupport::HttpReply;

// This is added to each case's own bound to absorb a busy machine: a case of 1000 ms must end
// below 5000 ms and a case of 0 below 4000 ms. Both stay far under the 20 s for which RunUntil
// would wait.
constexpr int64_t kPortalSlackMs = 4000;
constexpr char kFailed[] = "connectiondidFailWithError...\n";
constexpr char kFinished[] = "connectionDidFinishLoading...\n";

class PortalHostilePeersTest : public PortalTest {
protected:
    // The welcome-back's check-login request, answered by the reply: which of its two ends was
    // logged, and when it came.
    std::string CheckLogIn(const HttpReply& reply, int64_t& tookMs) {
        // Each case registers the same pattern again, so the loop relies on the newest reply
        // replacing the one before it.
        server().Route("", "/scripts/checklogin.php*", reply);
        testsupport::LogCapture log;
        PortalGame game;
        game.overlay = &overlay;
        WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
        // The real steady clock measures the wait, because the fixture's `now` is a simulated time
        // that does not follow the network.
        const auto started = std::chrono::steady_clock::now();
        banner->showWelcomeBack(game);
        EXPECT_TRUE(RunUntil([&] { return !banner->isInWelcomeBack(); }));
        tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        // The failure line is looked for first, so it wins if both ends were logged. With neither
        // logged the result is empty and matches no case.
        if (log.contains(twf::kStandardOutput, kFailed)) return kFailed;
        return log.contains(twf::kStandardOutput, kFinished) ? kFinished : "";
    }

    // As members these are set before SetUp runs and undone after TearDown, so both limits hold
    // for the whole test.
    testsupport::ScopedSetting lowSpeedBytes_{"FABLEMOOR_LOW_SPEED_BYTES", "256"};
    testsupport::ScopedSetting lowSpeedSeconds_{"FABLEMOOR_LOW_SPEED_SECONDS", "1"};
};

HttpReply PortalReply(const std::function<void(HttpReply&)>& edit) {
    HttpReply reply = HttpReply::With(200, "Message: welcome\n");
    edit(reply);
    return reply;
}

TEST_F(PortalHostilePeersTest, EachServerEndsTheCheckLogInAtOnceOrByTheLowSpeedLimit) {
    struct Case {
        const char* peer;
        HttpReply reply;
        const char* end;
        int64_t withinMs;
    };
    const Case cases[] = {
        {"a short body under a large length", PortalReply([](HttpReply& r) {
             // The header promises 1048576 bytes but the server stops after the 17 of "Message:
             // welcome\n", so the connection stays open with the body unfinished.
             r.declaredLength = 1 << 20;
             r.stallAfter = r.body.size();
         }),
         kFailed, 1000},
        {"silent", PortalReply([](HttpReply& r) { r.silent = true; }), kFailed, 1000},
        {"trickling", PortalReply([](HttpReply& r) {
             r.body = std::string(2000, 't');
             r.trickleMs = 100;
         }),
         kFailed, 1000},
        {"resetting", PortalReply([](HttpReply& r) { r.resetAtOnce = true; }), kFailed, 0},
        {"cut inside the header", PortalReply([](HttpReply& r) { r.cutAfter = 20; }), kFailed, 0},
        {"endless body", PortalReply([](HttpReply& r) {
             // This head carries no length, so nothing tells the client where the body ends, and
             // it has to give up by itself.
             r.rawHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
             r.body = std::string(64 << 10, 'e');
             r.endless = true;
         }),
         kFailed, 0},
        {"redirect loop", PortalReply([](HttpReply& r) {
             // The target is the requested script itself. The expected end is kFinished after a
             // single request, which shows that the redirect is not followed.
             r.status = 302;
             r.headers = {{"Location", "/scripts/checklogin.php"}};
         }),
         kFinished, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        const size_t before = server().Requests().size();
        int64_t tookMs = 0;
        EXPECT_EQ(c.end, CheckLogIn(c.reply, tookMs));
        EXPECT_LT(tookMs, c.withinMs + kPortalSlackMs);
        EXPECT_EQ(before + 1, server().Requests().size()) << "one request, none again";
        // The banner is a singleton that outlives the iteration, so its state is cleared before
        // the next peer is tried.
        WelcomeBackView::sharedSingleton()->reset();
    }
    server().ReleaseStalls();
}

TEST_F(PortalHostilePeersTest, TheStoredLogInGoesToAnHttpsPortalOnly) {
    OnlineAccountManager().SaveUserName("bob", "secret");
    testsupport::LoopbackHttpServer plain(testsupport::LoopbackHttpServer::Scheme::HTTP);
    plain.Route("", "/scripts/checklogin.php*", HttpReply::With(200, "Message: x\n"));
    // This overrides the HTTPS address that SetUp stored. Being declared after `plain`, it is
    // undone before that server is destroyed.
    testsupport::ScopedSetting address("FABLEMOOR_PORTAL_ADDRESS", plain.Url(""));
    testsupport::LogCapture log;
    PortalGame game;
    game.overlay = &overlay;
    WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
    banner->showWelcomeBack(game);
    ASSERT_TRUE(RunUntil([&] { return !banner->isInWelcomeBack(); }));
    const auto requests = plain.Requests();
    // The check still goes out over plain HTTP, but without the log-in: neither the body nor the
    // path may carry the password saved above.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("", requests[0].body);
    for (const auto& request : requests)
        EXPECT_EQ(std::string::npos, request.path.find("secret"));
    EXPECT_TRUE(
        log.contains(twf::kStandardOutput,
                     "The portal's address is not an HTTPS address: the stored log-in is not sent\n"));
}

} // namespace
} // namespace portaltest
