// A TLS server that takes the connection and never answers the handshake: whatever ends the socket,
// or starts the next request on it, returns at once instead of waiting for the handshake thread.
#include "TWXPlayer/src/Online/CSSLSocket.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include "ServicesFixture.h"
#include "StalledTlsPeer.h"

#include <cstdlib>

namespace {

class StalledHandshakeTest : public ServicesTest {
protected:
    ~StalledHandshakeTest() override { unsetenv(TWXPlayerSereverConfig::kHostSetting); }

    // Polls the connect until the peer has the client's first handshake record.
    static bool Stall(CSSLSocket& socket, const StalledTlsPeer& peer) {
        return PumpUntil([&] { socket.ConnectByName("127.0.0.1", peer.Port()); },
                         [&] { return peer.Begun() > 0 && socket.IsHandshaking(); });
    }
};

TEST_F(StalledHandshakeTest, EveryWayOfEndingTheSocketReturnsAtOnce) {
    using Socket = std::unique_ptr<CSSLSocket>;
    struct Ending {
        const char* name;
        void (*end)(Socket&);
    };
    const Ending endings[] = {
        {"closed", [](Socket& socket) { socket->CloseSocket(); }},
        {"stopped", [](Socket& socket) { socket->Stop(); }},
        {"given a new descriptor", [](Socket& socket) { socket->CreateSocket(); }},
        {"destroyed", [](Socket& socket) { socket.reset(); }},
        // What the next request on the same connection object does.
        {"reset and given a new descriptor",
         [](Socket& socket) {
             socket->Reset();
             socket->CreateSocket();
         }},
        {"reset and destroyed",
         [](Socket& socket) {
             socket->Reset();
             socket.reset();
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        StalledTlsPeer peer;
        Socket socket = std::make_unique<CSSLSocket>("127.0.0.1", peer.Port(), nullptr);
        ASSERT_EQ(socket->CreateSocket(), 1);
        ASSERT_TRUE(Stall(*socket, peer));
        EXPECT_TRUE(peer.Ends([&] { ending.end(socket); }));
        EXPECT_TRUE(peer.Ends([&] { socket.reset(); }));
    }
}

// The game asks for the configuration again when it reloads (after a cloud restore): the new request
// replaces the stalled one at once, and the quit does not wait for either.
TEST_F(StalledHandshakeTest, ASecondConfigurationRequestNeitherWaitsForTheFirstNorHoldsTheQuit) {
    StalledTlsPeer peer;
    setenv(TWXPlayerSereverConfig::kHostSetting, peer.Address().c_str(), 1);
    auto config = std::make_unique<TWXPlayerSereverConfig>("1.2.3", 7);
    int result = 9;
    ASSERT_TRUE(config->GetWebConfig(result));
    ASSERT_TRUE(PumpUntil([&] { config->Update(); }, [&] { return peer.Begun() == 1; }));
    EXPECT_TRUE(peer.Ends([&] {
        config->GetWebConfig(result);
        config->Update();
    }));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(PumpUntil([&] { config->Update(); }, [&] { return peer.Begun() == 2; }));
    EXPECT_TRUE(peer.Ends([&] { config.reset(); }));
}

} // namespace
