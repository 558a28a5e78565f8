// The player client's transport against servers and proxies that do not play fair: each exchange
// ends at once or by the low-speed limit, as a network error or a time-out, after one request.
#include "TWXPlayer/src/Online/SockUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"
#include "TWXPlayer/src/Online/TWXProxy.h"

#include "PlayerNetFixture.h"
#include "support/ScopedSetting.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using testsupport::ProxyEmulator;

constexpr int64_t kSlackMs = 4000;

enum class End { Answer, NetworkError, TimedOut };

struct Ended {
    End end = End::Answer;
    int64_t tookMs = 0;
};

// On the real clock, with a low-speed limit of 256 bytes a second.
class PlayerHostilePeersTest : public ::testing::Test {
protected:
    PlayerHostilePeersTest() { SockUtility::Clear(); }
    ~PlayerHostilePeersTest() override {
        SockUtility::Clear();
        ProxySettings::Get() = ProxySettings();
    }

    static Ended Exchange(TWXPlayerHttp& http) {
        Ended ended;
        const auto started = std::chrono::steady_clock::now();
        if (!http.sendByGet("/peer", "q=1", false, TWXPlayerHttp::WITHOUT_VERSION)) {
            ADD_FAILURE() << "not sent";
            return ended;
        }
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                http.UpdateRequest();
                return !http.IsRequesting();
            },
            30));
        ended.tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        ended.end = http.TimedOut() ? End::TimedOut : http.HasError() ? End::NetworkError : End::Answer;
        return ended;
    }

    testsupport::ScopedSetting lowSpeedBytes_{"FABLEMOOR_LOW_SPEED_BYTES", "256"};
    testsupport::ScopedSetting lowSpeedSeconds_{"FABLEMOOR_LOW_SPEED_SECONDS", "1"};
};

HttpReply Hostile(const std::function<void(HttpReply&)>& edit) {
    HttpReply reply = HttpReply::With(200, "0123456789");
    edit(reply);
    return reply;
}

TEST_F(PlayerHostilePeersTest, EachServerEndsTheExchangeAtOnceOrByTheLowSpeedLimit) {
    const std::string noLengthAndBody = "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nbody until the close";
    struct Case {
        const char* peer;
        HttpReply reply;
        End end;
        int64_t withinMs;
    };
    const Case cases[] = {
        {"silent", Hostile([](HttpReply& r) { r.silent = true; }), End::TimedOut, 1000},
        {"trickling", Hostile([](HttpReply& r) {
             r.body = std::string(2000, 't');
             r.trickleMs = 100;
         }),
         End::TimedOut, 1000},
        {"resetting", Hostile([](HttpReply& r) { r.resetAtOnce = true; }), End::NetworkError, 0},
        {"closing without an answer", Hostile([](HttpReply& r) { r.closeAtOnce = true; }), End::NetworkError,
         0},
        {"cut inside the header", Hostile([](HttpReply& r) { r.cutAfter = 20; }), End::NetworkError, 0},
        {"closing inside the body", Hostile([](HttpReply& r) { r.declaredLength = 100; }), End::NetworkError,
         0},
        {"chunked", Hostile([](HttpReply& r) { r.chunked = true; }), End::NetworkError, 0},
        {"a body without a length", Hostile([&](HttpReply& r) {
             r.rawHead = noLengthAndBody;
             r.cutAfter = noLengthAndBody.size();
         }),
         End::NetworkError, 0},
        {"endless body", Hostile([](HttpReply& r) {
             r.rawHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
             r.body = std::string(64 << 10, 'e');
             r.endless = true;
         }),
         End::NetworkError, 0},
        {"huge length", Hostile([](HttpReply& r) { r.declaredLength = int64_t(1) << 30; }), End::NetworkError,
         0},
        {"redirect", Hostile([](HttpReply& r) {
             r.status = 302;
             r.headers = {{"Location", "/peer"}};
         }),
         End::Answer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
        server.Route("GET", "/peer*", c.reply);
        TWXPlayerHttp http(server.Address().c_str(), "1", "/peer", false);
        const Ended ended = Exchange(http);
        EXPECT_EQ(int(c.end), int(ended.end));
        EXPECT_LT(ended.tookMs, c.withinMs + kSlackMs);
        EXPECT_EQ(1u, server.Requests().size()) << "one request, nothing sent again";
    }
}

// On the test's clock, under the limit of 256 bytes a second: the body's first half comes in a burst
// 600 ms after the request went, then not a byte more. Each window counts from the last one that
// received enough: the exchange ends a whole window after the burst, neither one after the request
// nor never, as an average over the whole exchange would have it.
class PlayerLowSpeedTest : public PlayerNetTest {};

TEST_F(PlayerLowSpeedTest, ABurstThenAStallEndsAWindowAfterTheBurst) {
    constexpr size_t kBurst = 2048;
    constexpr uint32_t kBurstAtMs = 600;
    constexpr uint32_t kWindowMs = 1000;
    testsupport::ScopedSetting bytes("FABLEMOOR_LOW_SPEED_BYTES", "256");
    testsupport::ScopedSetting seconds("FABLEMOOR_LOW_SPEED_SECONDS", "1");
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    HttpReply burst = HttpReply::With(200, std::string(2 * kBurst, 'b'));
    burst.stallAfter = kBurst;
    server.Route("GET", "/peer*", burst);
    TWXPlayerHttp http(server.Address().c_str(), "1", "/peer", false);
    ASSERT_TRUE(http.sendByGet("/peer", "q=1", false, TWXPlayerHttp::WITHOUT_VERSION));
    const auto update = [&] { http.UpdateRequest(); };
    ASSERT_TRUE(PumpUntil(update, [&] { return server.Requests().size() == 1; }));
    clock_.advance(kBurstAtMs);
    ASSERT_TRUE(PumpUntil(update, [&] {
        const char* body = http.GetContent();
        return body && body[kBurst - 1] == 'b';
    }));
    http.UpdateRequest(); // sees the burst
    clock_.advance(kWindowMs - 1);
    http.UpdateRequest();
    EXPECT_TRUE(http.IsRequesting()) << "the window counted from the request, not from the burst";
    clock_.advance(1);
    http.UpdateRequest();
    EXPECT_TRUE(http.TimedOut()) << "the burst kept the exchange going past its window";
}

// A TLS record that comes a byte at a time does not hold the caller's update: each returns at once.
TEST_F(PlayerHostilePeersTest, ATricklingTlsServerNeverHoldsAnUpdate) {
    testsupport::ScopedSetting noLowSpeed("FABLEMOOR_LOW_SPEED_BYTES", "0");
    testsupport::TrustedLoopbackServer trusted;
    trusted.server().Route("GET", "/peer*", Hostile([](HttpReply& r) { r.trickleMs = 20; }));
    TWXPlayerHttp http(trusted.server().Address().c_str(), "1", "/peer", true);
    ASSERT_TRUE(http.sendByGet("/peer", "q=1", true, TWXPlayerHttp::WITHOUT_VERSION));
    int64_t longestMs = 0;
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            const auto before = std::chrono::steady_clock::now();
            http.UpdateRequest();
            const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - before)
                                     .count();
            longestMs = std::max(longestMs, took);
            return !http.IsRequesting();
        },
        30));
    EXPECT_FALSE(http.HasError());
    EXPECT_EQ(200, http.GetStatusCode());
    EXPECT_LT(longestMs, 100) << "an update waited for the peer";
}

// Schemes that get no password, and credentials the proxy refuses, fail the exchange at once.
TEST_F(PlayerHostilePeersTest, AProxyThatCannotBeAnsweredIsAnErrorAtOnce) {
    LoopbackHttpServer target(LoopbackHttpServer::Scheme::HTTP);
    target.Route("GET", "/peer*", HttpReply::With(200, "through"));
    struct Case {
        const char* proxy;
        ProxyEmulator::Demand demand;
        const char* password; // the proxy's; the client sends "Passw0rd"
        End end;
        size_t exchanges; // CONNECT requests the proxy received
    };
    const Case cases[] = {
        {"Negotiate", ProxyEmulator::Demand::Negotiate, "Passw0rd", End::NetworkError, 1},
        {"Digest", ProxyEmulator::Demand::Digest, "Passw0rd", End::NetworkError, 1},
        {"Bearer", ProxyEmulator::Demand::Bearer, "Passw0rd", End::NetworkError, 1},
        {"NTLM with another password", ProxyEmulator::Demand::Ntlm, "other", End::NetworkError, 3},
        {"Basic with another password", ProxyEmulator::Demand::Basic, "other", End::NetworkError, 2},
        {"a bare grant", ProxyEmulator::Demand::BareGrant, "Passw0rd", End::Answer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proxy);
        ProxyEmulator emulator(c.demand, "alice", c.password);
        UseProxy(emulator);
        TWXPlayerHttp http(target.Address().c_str(), "1", "/peer", false);
        const Ended ended = Exchange(http);
        EXPECT_EQ(int(c.end), int(ended.end));
        EXPECT_LT(ended.tookMs, kSlackMs);
        EXPECT_EQ(c.exchanges, emulator.Exchanges().size());
        if (c.end == End::Answer && http.GetContent()) {
            EXPECT_EQ("through", std::string(http.GetContent(), size_t(http.GetContentLength())));
        }
    }
}

// The refused password is not sent again: later exchanges fail without a word to the proxy.
TEST_F(PlayerHostilePeersTest, RefusedBasicCredentialsAreNotSentAgain) {
    LoopbackHttpServer target(LoopbackHttpServer::Scheme::HTTP);
    ProxyEmulator emulator(ProxyEmulator::Demand::Basic, "alice", "other");
    UseProxy(emulator);
    TWXPlayerHttp http(target.Address().c_str(), "1", "/peer", false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(int(End::NetworkError), int(Exchange(http).end));
    EXPECT_EQ(2u, emulator.Exchanges().size());
    EXPECT_EQ(2, emulator.Connections());
    // New credentials are tried.
    ProxySettings::Get().password = "other";
    EXPECT_EQ(int(End::Answer), int(Exchange(http).end));
    EXPECT_EQ(3u, emulator.Exchanges().size());
    EXPECT_EQ(404, http.GetStatusCode()) << "the target has no such route";
}

} // namespace
