#include "TWXPlayer/src/Online/CIPhoneSocket.h"
#include "TWXPlayer/src/Online/SockUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerSocketObserver.h"

#include "FakeClock.h"
#include "support/ScriptedPeer.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using testsupport::ScriptedPeer;
using testsupport::WaitUntil;

constexpr uint8_t kLoopback[4] = {127, 0, 0, 1};

// Resolves every name to 127.0.0.1, counting lookups; names starting with "slow" wait until let go.
class FakeResolver {
public:
    FakeResolver() {
        SockUtility::Clear([this](const std::string& name, uint8_t address[4]) {
            ++lookups;
            if (name.rfind("slow", 0) == 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                released_.wait(lock, [this] { return free_; });
            }
            std::memcpy(address, kLoopback, sizeof kLoopback);
            return true;
        });
    }
    ~FakeResolver() {
        Release();
        SockUtility::Clear();
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        free_ = true;
        released_.notify_all();
    }
    // Asks until the name is cached.
    static const HostCacheEntry* Resolve(const std::string& name) {
        const HostCacheEntry* entry = nullptr;
        WaitUntil([&] { return (entry = SockUtility::GetHostByName(name.c_str())) != nullptr; });
        return entry;
    }

    std::atomic<int> lookups{0};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
};

TEST(SockUtilityTest, NamesOfMoreThan1024CharactersAreRefused) {
    FakeClock clock;
    FakeResolver resolver;
    EXPECT_EQ(SockUtility::GetHostByName(std::string(1025, 'a').c_str()), nullptr);
    EXPECT_EQ(SockUtility::GetHostByName(nullptr), nullptr);
    EXPECT_EQ(SockUtility::GetHostByName(""), nullptr);
    EXPECT_EQ(resolver.lookups, 0);
    const std::string longest(1024, 'a');
    EXPECT_EQ(SockUtility::GetHostByName(longest.c_str()), nullptr);
    const HostCacheEntry* entry = FakeResolver::Resolve(longest);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, longest);
    EXPECT_EQ(entry->addressLength, 4);
    EXPECT_EQ(std::memcmp(entry->address, kLoopback, 4), 0);
    EXPECT_EQ(resolver.lookups, 1);
}

TEST(SockUtilityTest, ASecondNameWaitsTwoSecondsAfterTheFirstLookupStarted) {
    FakeClock clock;
    FakeResolver resolver;
    ASSERT_NE(FakeResolver::Resolve("first"), nullptr);
    EXPECT_EQ(SockUtility::GetHostByName("second"), nullptr);
    clock.advance(1999);
    EXPECT_EQ(SockUtility::GetHostByName("second"), nullptr);
    EXPECT_EQ(resolver.lookups, 1);
    clock.advance(1);
    EXPECT_EQ(SockUtility::GetHostByName("second"), nullptr);
    ASSERT_NE(FakeResolver::Resolve("second"), nullptr);
    EXPECT_EQ(resolver.lookups, 2);
    // Cached names come back at once, whatever the time.
    EXPECT_NE(SockUtility::GetHostByName("first"), nullptr);
}

TEST(SockUtilityTest, WhileALookupRunsEveryNameGetsNull) {
    FakeClock clock;
    FakeResolver resolver;
    ASSERT_NE(FakeResolver::Resolve("cached"), nullptr);
    clock.advance(SockUtility::kLookupIntervalMs);
    EXPECT_EQ(SockUtility::GetHostByName("slow.example"), nullptr);
    WaitUntil([&] { return resolver.lookups == 2; });
    EXPECT_EQ(SockUtility::GetHostByName("cached"), nullptr);
    resolver.Release();
    ASSERT_NE(FakeResolver::Resolve("slow.example"), nullptr);
    EXPECT_NE(SockUtility::GetHostByName("cached"), nullptr);
}

TEST(SockUtilityTest, TheCacheKeepsTenNames) {
    FakeClock clock;
    FakeResolver resolver;
    for (int i = 0; i < SockUtility::kCacheEntries; ++i) {
        ASSERT_NE(FakeResolver::Resolve("host" + std::to_string(i)), nullptr);
        clock.advance(SockUtility::kLookupIntervalMs);
    }
    // The lookup runs and finds the name, but there is no room for it.
    EXPECT_EQ(SockUtility::GetHostByName("eleventh"), nullptr);
    ASSERT_NE(FakeResolver::Resolve("host0"), nullptr);
    EXPECT_EQ(resolver.lookups, SockUtility::kCacheEntries + 1);
    clock.advance(SockUtility::kLookupIntervalMs);
    EXPECT_EQ(SockUtility::GetHostByName("eleventh"), nullptr);
    ASSERT_NE(FakeResolver::Resolve("host0"), nullptr);
    EXPECT_EQ(resolver.lookups, SockUtility::kCacheEntries + 2);
}

TEST(SockUtilityTest, TheProcessEndsCleanlyWithALookupStartedOrRunning) {
    // In a child of its own, started afresh, as the thread checker wants: the process's end is what
    // is tested.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The lookup of "slow" runs until the process ends: the exit lets it go on its way out.
            static std::atomic<bool> looking{false};
            static std::atomic<bool> ending{false};
            SockUtility::Clear([](const std::string& name, uint8_t address[4]) {
                if (name == "slow") {
                    looking = true;
                    testsupport::WaitUntil([] { return ending.load(); });
                }
                std::memcpy(address, kLoopback, sizeof kLoopback);
                return true;
            });
            SockUtility::GetHostByName("slow");
            testsupport::WaitUntil([] { return looking.load(); });
            std::atexit([] { ending = true; }); // runs before what the lookups made first is destroyed
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A socket whose state and readiness the test sets.
class ScriptedSocket : public CIPhoneSocket {
public:
    using CIPhoneSocket::CIPhoneSocket;
    int Select(int mode) override { return neverReady ? 0 : CIPhoneSocket::Select(mode); }
    void SetState(int state) { m_state = state; }
    void SetPercentage(int value) { sendPercentage_ = value; }
    bool neverReady = false;
};

TEST(CIPhoneSocketTest, APendingConnectFailsOnTheFirstCallAt30001Milliseconds) {
    FakeClock clock;
    FakeResolver resolver;
    ScriptedPeer peer([](int) {});
    ASSERT_NE(FakeResolver::Resolve("server"), nullptr);
    ScriptedSocket socket("server", peer.Port(), nullptr);
    socket.neverReady = true;
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_EQ(socket.ConnectByName("server", 0), 0);
    EXPECT_EQ(socket.GetConnectState(), TWXPlayerSocket::CONNECT_PENDING);
    clock.advance(30000);
    EXPECT_EQ(socket.ConnectByName("server", 0), 0);
    EXPECT_FALSE(socket.HasError());
    clock.advance(1);
    EXPECT_EQ(socket.ConnectByName("server", 0), 0);
    EXPECT_TRUE(socket.HasError());
    EXPECT_EQ(socket.GetConnectState(), TWXPlayerSocket::CONNECT_FAILED);
    EXPECT_EQ(socket.GetDescriptor(), -1);
}

TEST(CIPhoneSocketTest, AnUnresolvedNameFailsTheConnectAfterTenSeconds) {
    FakeClock clock;
    SockUtility::Clear([](const std::string&, uint8_t*) { return false; });
    CIPhoneSocket socket("nowhere", 80, nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_EQ(socket.ConnectByName("nowhere", 0), 0);
    clock.advance(9999);
    EXPECT_EQ(socket.ConnectByName("nowhere", 0), 0);
    EXPECT_FALSE(socket.HasError());
    clock.advance(1);
    EXPECT_EQ(socket.ConnectByName("nowhere", 0), 0);
    EXPECT_TRUE(socket.HasError());
    SockUtility::Clear();
}

TEST(CIPhoneSocketTest, ConnectGivesOneExactlyOnce) {
    FakeClock clock;
    FakeResolver resolver;
    ScriptedPeer peer([](int) {});
    ASSERT_NE(FakeResolver::Resolve("server"), nullptr);
    CIPhoneSocket socket("server", peer.Port(), nullptr);
    ASSERT_EQ(socket.CreateSocket(), 1);
    int result = 0;
    ASSERT_TRUE(
        WaitUntil([&] { return (result = socket.ConnectByName("server", 0)) != 0 || socket.HasError(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(socket.ConnectByName("server", 0), 0);
    EXPECT_EQ(socket.Connect(), 0);
    EXPECT_FALSE(socket.HasError());
}

TEST(CIPhoneSocketTest, StopAndBusyFollowTheState) {
    for (int state = TWXPlayerSocket::STATE_IDLE; state <= TWXPlayerSocket::STATE_STOPPED; ++state) {
        ScriptedSocket socket("h", 1, nullptr);
        socket.SetState(state);
        EXPECT_EQ(socket.IsBusy(), state >= 1 && state <= 5) << state;
        socket.Stop();
        const bool untouched = state == 0 || state == 6 || state == 7;
        EXPECT_EQ(socket.GetState(), untouched ? state : int(TWXPlayerSocket::STATE_STOPPED)) << state;
    }
    ScriptedSocket socket("h", 1, nullptr);
    socket.SetPercentage(150);
    EXPECT_EQ(socket.GetSendPercentage(), 0);
    socket.SetPercentage(40);
    EXPECT_EQ(socket.GetSendPercentage(), 40);
}

class Receiver : public TWXPlayerSocketObserver {
public:
    explicit Receiver(std::string request) : request_(std::move(request)) {}
    const char* GetSendBuffer() override { return request_.data(); }
    int GetSendLength() override { return int(request_.size()); }
    void OnReceiveContent(const char* data, int length) override {
        content.assign(data, size_t(length));
        ++deliveries;
    }
    void SetReceivedLength(int length) override { received = length; }

    std::string content;
    int deliveries = 0;
    int received = -1;

private:
    std::string request_;
};

// Runs the socket until it finishes or fails.
void runToEnd(TWXPlayerSocket& socket) {
    WaitUntil([&] {
        socket.Run();
        return socket.GetState() == TWXPlayerSocket::STATE_FINISHED ||
               socket.GetState() == TWXPlayerSocket::STATE_FAILED;
    });
}

TEST(RunTest, ALengthCompletesTheResponseWhileThePeerStaysOpen) {
    FakeClock clock;
    FakeResolver resolver;
    std::string seen;
    std::mutex seenMutex;
    ScriptedPeer peer([&](int connection) {
        const std::string request = ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
        {
            std::lock_guard<std::mutex> lock(seenMutex);
            seen = request;
        }
        ScriptedPeer::Write(connection, "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhel");
        ScriptedPeer::Write(connection, "lo");
        ScriptedPeer::ReadAll(connection);
    });
    // Longer than two send pieces.
    const std::string request =
        "GET /x HTTP/1.1\r\nHost: server\r\nX: " + std::string(5000, 'q') + "\r\n\r\n";
    Receiver receiver(request);
    CIPhoneSocket socket("server", peer.Port(), &receiver);
    socket.Reset();
    runToEnd(socket);
    ASSERT_EQ(socket.GetState(), TWXPlayerSocket::STATE_FINISHED);
    EXPECT_EQ(receiver.content, "hello");
    EXPECT_EQ(receiver.deliveries, 1);
    EXPECT_EQ(socket.GetSendPercentage(), 100);
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seen, request);
}

TEST(RunTest, AChunkedResponseEndsWhenThePeerClosesAndIsDecoded) {
    FakeClock clock;
    FakeResolver resolver;
    ScriptedPeer peer([](int connection) {
        ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
        ScriptedPeer::Write(connection,
                            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
        ScriptedPeer::Write(connection, "6\r\n world\r\n0\r\n\r\n");
        ScriptedPeer::EndWriting(connection);
    });
    Receiver receiver("GET / HTTP/1.1\r\n\r\n");
    CIPhoneSocket socket("server", peer.Port(), &receiver);
    socket.Reset();
    runToEnd(socket);
    ASSERT_EQ(socket.GetState(), TWXPlayerSocket::STATE_FINISHED);
    EXPECT_EQ(receiver.content, "hello world");
}

TEST(RunTest, WithoutALengthTheBodyIsWhatCameBeforeTheClose) {
    FakeClock clock;
    FakeResolver resolver;
    ScriptedPeer peer([](int connection) {
        ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
        ScriptedPeer::Write(connection, "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nplain body");
        ScriptedPeer::EndWriting(connection);
    });
    Receiver receiver("GET / HTTP/1.0\r\n\r\n");
    CIPhoneSocket socket("server", peer.Port(), &receiver);
    socket.Reset();
    runToEnd(socket);
    EXPECT_EQ(receiver.content, "plain body");
}

TEST(RunTest, AnUnresolvedHostFailsAfterTenSecondsFromTheReset) {
    FakeClock clock;
    SockUtility::Clear([](const std::string&, uint8_t*) { return false; });
    Receiver receiver("x");
    CIPhoneSocket socket("nowhere", 1, &receiver);
    socket.Reset();
    socket.Run();
    clock.advance(9999);
    socket.Run();
    EXPECT_EQ(socket.GetState(), TWXPlayerSocket::STATE_RESOLVING);
    clock.advance(1);
    socket.Run();
    EXPECT_EQ(socket.GetState(), TWXPlayerSocket::STATE_FAILED);
    SockUtility::Clear();
}

TEST(DatagramTest, ADatagramComesWithItsSender) {
    CIPhoneSocket receiver(nullptr, 0, nullptr);
    CIPhoneSocket sender(nullptr, 0, nullptr);
    ASSERT_EQ(receiver.CreateUDPSocket(), 1);
    ASSERT_EQ(sender.CreateUDPSocket(), 1);
    ASSERT_EQ(receiver.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(sender.Bind("127.0.0.1", 0), 0);
    const int port = receiver.GetLocalPort();
    ASSERT_GT(port, 0);
    ASSERT_EQ(sender.SendTo("ping", 4, "127.0.0.1", port), 4);
    ASSERT_TRUE(WaitUntil([&] { return receiver.Select(TWXPlayerSocket::SELECT_READ) > 0; }));
    EXPECT_TRUE(receiver.IsSelected());
    char buffer[16] = {};
    std::string address;
    int from = 0;
    EXPECT_EQ(receiver.RecvFromUnkownIP(buffer, sizeof buffer, address, from), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(from, sender.GetLocalPort());
    EXPECT_EQ(sender.SendTo("x", 1, "not an address", port), -1);
}

TEST(DatagramTest, AListeningSocketAcceptsWithThePeersAddress) {
    CIPhoneSocket listener(nullptr, 0, nullptr);
    ASSERT_EQ(listener.CreateTCPSocket(), 1);
    ASSERT_EQ(listener.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(listener.Listen(1), 0);
    CIPhoneSocket client(nullptr, 0, nullptr);
    ASSERT_EQ(client.CreateTCPSocket(), 1);
    ASSERT_TRUE(WaitUntil([&] { return client.ConnectTo("127.0.0.1", listener.GetLocalPort()) == 1; }));
    std::unique_ptr<TWXPlayerSocket> accepted(listener.Accept());
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->GetPeerAddress(), "127.0.0.1");
    EXPECT_EQ(accepted->GetPeerPort(), client.GetLocalPort());
}

} // namespace
