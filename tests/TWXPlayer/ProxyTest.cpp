#include "TWXPlayer/src/Online/TWXProxy.h"

#include "PlayerNetFixture.h"
#include "support/Base64Text.h"
#include "support/NtlmReference.h"
#include "support/ProxyEmulator.h"
#include "support/ScriptedPeer.h"

namespace {

using testsupport::ProxyEmulator;

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

std::string unhex(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(char(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(NtlmReferenceTest, TheReferenceDigestAndCipherGiveTheStandardsAnswers) {
    EXPECT_EQ(hex(testsupport::Md4("")), "31d6cfe0d16ae931b73c59d7e0c089c0");
    EXPECT_EQ(hex(testsupport::Md4("abc")), "a448017aaf21d8525fc10ae87aa6729d");
    EXPECT_EQ(hex(testsupport::DesEncrypt(unhex("133457799BBCDFF1"), unhex("0123456789ABCDEF"))),
              "85e813540f0ab405");
}

class ProxyTest : public PlayerNetTest {
protected:
    ~ProxyTest() override { ProxySettings::Get() = ProxySettings(); }

    // Connects until the tunnel stands; false when it never does.
    bool Tunnel(TWXProxy& proxy) {
        proxy.Start();
        int result = 0;
        testsupport::WaitUntil(
            [&] {
                result = proxy.Connect(kTarget, kTargetPort);
                return result == 1;
            },
            3);
        return result == 1;
    }

    static constexpr char kTarget[] = "127.0.0.1";
    static constexpr int kTargetPort = 4433;
};

constexpr char ProxyTest::kTarget[];

TEST_F(ProxyTest, AGrantingProxyGivesTheTunnelAfterOneExchange) {
    ProxyEmulator emulator(ProxyEmulator::Demand::None, "alice", "Passw0rd");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, kTargetPort, nullptr, false);
    ASSERT_TRUE(Tunnel(proxy));
    EXPECT_EQ(proxy.Connect(kTarget, kTargetPort), 1);
    const auto exchanges = emulator.Exchanges();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].request,
              "CONNECT 127.0.0.1:4433 HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n\r\n");
}

TEST_F(ProxyTest, ABasicDemandReconnectsWithTheCredentials) {
    ProxyEmulator emulator(ProxyEmulator::Demand::Basic, "alice", "Passw0rd");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, kTargetPort, nullptr, false);
    ASSERT_TRUE(Tunnel(proxy));
    EXPECT_EQ(proxy.GetScheme(), TWXProxy::SCHEME_BASIC);
    EXPECT_EQ(emulator.Connections(), 2);
    const auto exchanges = emulator.Exchanges();
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(exchanges[0].authorization, "");
    EXPECT_EQ(exchanges[1].authorization, "Basic " + testsupport::ToBase64("alice:Passw0rd"));
}

TEST_F(ProxyTest, AnNtlmHandshakeSendsBothMessagesAndAVerifiedResponse) {
    ProxyEmulator emulator(ProxyEmulator::Demand::Ntlm, "alice", "Passw0rd");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, kTargetPort, nullptr, false);
    ASSERT_TRUE(Tunnel(proxy));
    const auto exchanges = emulator.Exchanges();
    ASSERT_EQ(exchanges.size(), 3u);
    EXPECT_EQ(exchanges[1].messageSize, 40u);
    EXPECT_EQ(exchanges[2].messageSize, 120u + 2 * 5);
    EXPECT_TRUE(exchanges[2].responseVerified);
    EXPECT_EQ(emulator.Connections(), 1);
}

TEST_F(ProxyTest, AWrongNtlmPasswordNeverGetsTheTunnel) {
    ProxyEmulator emulator(ProxyEmulator::Demand::Ntlm, "alice", "other");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, kTargetPort, nullptr, false);
    EXPECT_FALSE(Tunnel(proxy));
    const auto exchanges = emulator.Exchanges();
    ASSERT_EQ(exchanges.size(), 3u);
    EXPECT_FALSE(exchanges[2].responseVerified);
}

TEST_F(ProxyTest, AnotherSchemeGetsNoPassword) {
    ProxyEmulator emulator(ProxyEmulator::Demand::Negotiate, "alice", "Passw0rd");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, kTargetPort, nullptr, false);
    EXPECT_FALSE(Tunnel(proxy));
    const auto exchanges = emulator.Exchanges();
    ASSERT_EQ(exchanges.size(), 1u);
    for (const auto& exchange : exchanges) {
        EXPECT_EQ(exchange.authorization, "");
        EXPECT_EQ(exchange.request.find(testsupport::ToBase64("alice:Passw0rd")), std::string::npos);
    }
}

TEST_F(ProxyTest, TlsStartsInsideTheTunnelAndChecksTheTarget) {
    testsupport::TrustedLoopbackServer trusted;
    trusted.server().Route("GET", "/t", testsupport::HttpReply::With(200, "through"));
    ProxyEmulator emulator(ProxyEmulator::Demand::None, "alice", "Passw0rd");
    UseProxy(emulator);
    TWXProxy proxy(kTarget, trusted.server().Port(), nullptr, true);
    proxy.Start();
    int result = 0;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        result = proxy.Connect(kTarget, trusted.server().Port());
        return result == 1 || proxy.HasError();
    }));
    ASSERT_EQ(result, 1);
    const std::string request = "GET /t HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return proxy.Send(request.data(), int(request.size())) > 0; }));
    std::string reply;
    char buffer[512];
    testsupport::WaitUntil([&] {
        const int count = proxy.Recv(buffer, sizeof buffer);
        if (count > 0) reply.append(buffer, size_t(count));
        return reply.find("through") != std::string::npos;
    });
    EXPECT_NE(reply.find("through"), std::string::npos);
    EXPECT_EQ(trusted.server().CountRequests("GET", "/t"), 1u);
}

TEST_F(ProxyTest, WithoutTheProxyTheSocketConnectsStraightToTheTarget) {
    testsupport::ScriptedPeer target([](int) {});
    TWXProxy proxy(kTarget, target.Port(), nullptr, false);
    proxy.Start();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return proxy.Connect(kTarget, target.Port()) == 1; }));
    // The peer counts the connection on its own thread, which may not have taken it yet.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return target.Connections() >= 1; }));
    EXPECT_EQ(target.Connections(), 1);
}

} // namespace
