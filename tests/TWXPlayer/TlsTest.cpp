/*
 * Drives CSSLSocket against loopback servers to show when a TLS connect succeeds, is refused or
 * times out. Connecting is polled: a test creates the descriptor, then repeats ConnectByName until
 * it gives 1 or HasError turns true, since 0 stands for both waiting and failure. Refusals are
 * also checked by the text they log, and the time-out by the fixture's clock, which the test moves
 * by hand.
 */
#include "TWXPlayer/src/Online/CSSLSocket.h"
#include "TWXPlayer/src/Online/SockUtility.h"

#include "PlayerNetFixture.h"
#include "support/LogCapture.h"
#include "support/ScriptedPeer.h"

#include <chrono>
#include <cstring>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ScriptedPeer;

constexpr char kRefused[] = "CSSLSocket::ConnectBySSL connect error, please add trust root CA.";

bool logged(const testsupport::LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Connects until the socket is ready or has failed; the last connect result.
int connect(CSSLSocket& socket, const char* host, int port) {
    int result = 0;
    // If the pump gives up first, the caller gets 0 with HasError still false, which is why the
    // refusal tests check both.
    PumpUntil([&] { result = socket.ConnectByName(host, port); },
              [&] { return result == 1 || socket.HasError(); });
    return result;
}

class TlsTest : public PlayerNetTest {};

TEST_F(TlsTest, ATrustedPeerForTheHostConnectsAndSpeaks) {
    testsupport::TrustedLoopbackServer trusted;
    trusted.server().Route("GET", "/t", testsupport::HttpReply::With(200, "tls body"));
    CSSLSocket socket("127.0.0.1", trusted.server().Port(), nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    ASSERT_EQ(connect(socket, "127.0.0.1", trusted.server().Port()), 1);
    const std::string request = "GET /t HTTP/1.1\r\nHost: x\r\n\r\n";
    EXPECT_EQ(socket.Send(request.data(), int(request.size())), int(request.size()));
    std::string reply;
    char buffer[512];
    PumpUntil(
        [&] {
            // The reply may come in pieces, so each pass takes what is readable and the loop ends
            // on the text, not on a count.
            if (socket.Select(TWXPlayerSocket::SELECT_READ) < 1) return;
            const int count = socket.Recv(buffer, sizeof buffer);
            if (count > 0) reply.append(buffer, size_t(count));
        },
        [&] { return reply.find("tls body") != std::string::npos; });
    EXPECT_NE(reply.find("tls body"), std::string::npos);
    // Once connected, a further ConnectByName gives 0, not 1, so a caller has to stop connecting
    // at the first 1.
    EXPECT_EQ(socket.ConnectByName("127.0.0.1", trusted.server().Port()), 0);
}

TEST_F(TlsTest, APeerOfAnotherAuthorityIsRefused) {
    LoopbackHttpServer untrusted(LoopbackHttpServer::Scheme::HTTPS);
    testsupport::LogCapture log;
    CSSLSocket socket("127.0.0.1", untrusted.Port(), nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_EQ(connect(socket, "127.0.0.1", untrusted.Port()), 0);
    EXPECT_TRUE(socket.HasError());
    EXPECT_TRUE(logged(log, kRefused));
    EXPECT_TRUE(logged(log, "Subject:"));
    // A new descriptor clears the failure.
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_FALSE(socket.HasError());
}

TEST_F(TlsTest, APeerCertifiedForAnotherNameIsRefused) {
    testsupport::TrustedLoopbackServer trusted;
    SockUtility::Clear([](const std::string&, uint8_t address[4]) {
        const uint8_t loopback[4] = {127, 0, 0, 1};
        std::memcpy(address, loopback, sizeof loopback);
        return true;
    });
    testsupport::LogCapture log;
    CSSLSocket socket("other.example", trusted.server().Port(), nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_EQ(connect(socket, "other.example", trusted.server().Port()), 0);
    EXPECT_TRUE(socket.HasError());
    EXPECT_TRUE(logged(log, kRefused));
}

TEST_F(TlsTest, ASilentPeerTimesOutAt30001MillisecondsAndClosesPromptly) {
    ScriptedPeer silent([](int connection) { ScriptedPeer::ReadAll(connection); });
    testsupport::LogCapture log;
    CSSLSocket socket("127.0.0.1", silent.Port(), nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    ASSERT_TRUE(PumpUntil([&] { socket.ConnectByName("127.0.0.1", silent.Port()); },
                          [&] { return socket.IsHandshaking(); }));
    // At exactly 30000 ms the handshake is still waiting; the limit has to be passed, so one
    // millisecond more fails it.
    clock_.advance(30000);
    EXPECT_EQ(socket.ConnectByName("127.0.0.1", silent.Port()), 0);
    EXPECT_FALSE(socket.HasError());
    clock_.advance(1);
    EXPECT_EQ(socket.ConnectByName("127.0.0.1", silent.Port()), 0);
    EXPECT_TRUE(socket.HasError());
    EXPECT_TRUE(logged(log, "CSSLSocket::ConnectBySSL timeout"));
    // Measured in real time, because the peer is still silent here: a close that waited for its
    // answer would hang.
    const auto start = std::chrono::steady_clock::now();
    socket.CloseSocket();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(TlsTest, PortEightyMeansTlsOn443UnlessAConnectNamesEighty) {
    CSSLSocket socket("127.0.0.1", 80, nullptr);
    EXPECT_EQ(socket.GetPort(), 443);
    EXPECT_FALSE(socket.IsPlain());
    ASSERT_EQ(socket.CreateSocket(), 1);
    // The result is not checked, as nothing need listen on port 80; naming the port is what turns
    // the socket plain, and ConnectBySSL then has no handshake to do and gives 1 at once.
    socket.ConnectByName("127.0.0.1", 80);
    EXPECT_TRUE(socket.IsPlain());
    EXPECT_EQ(socket.ConnectBySSL(), 1);
}

} // namespace
