#pragma once

#include "online/twlive/TWLiveManager/HostCache.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/TWXPlayerSocket.h"
#include "online/twlive/TWLiveManager/TWXPlayerUser.h"
#include "platform/app/RunLoop.h"
#include "support/ScriptedPeer.h"
#include "support/String2BlobText.h"
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace portaltest {

// What the observer heard, one text a callback ("success 86 payload", "failure 85 -100", ...).
template <class Twin> class RecordingObserver : public twlive::BasicPlayerObserver<Twin> {
public:
    void OnNetworkError() override { heard.push_back("network error"); }
    void OnRequestTimeout(int32_t id) override { heard.push_back("timeout " + std::to_string(id)); }
    void OnRequestSuccess(int32_t id, const char* payload, int32_t length) override {
        heard.push_back("success " + std::to_string(id) + " " + std::string(payload, size_t(length)));
    }
    void OnRequestFailure(int32_t id, int32_t code) override {
        heard.push_back("failure " + std::to_string(id) + " " + std::to_string(code));
    }
    std::vector<std::string> heard;
};

constexpr char kHost[] = "players.test";

// The whole request: its header block and as many body bytes as its Content-length says.
inline std::string ReadRequest(int connection) {
    std::string bytes = testsupport::ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
    const size_t header = bytes.find("\r\n\r\n");
    const size_t field = bytes.find("Content-length: ");
    if (header == std::string::npos || field == std::string::npos) return bytes;
    const size_t length = std::stoul(bytes.substr(field + 16));
    char piece[4096];
    while (bytes.size() < header + 4 + length) {
        const ssize_t count = recv(connection, piece, sizeof piece, 0);
        if (count <= 0) break;
        bytes.append(piece, size_t(count));
    }
    return bytes;
}

// The record a request carried: its "b=" field decoded.
inline std::string RecordOf(const std::string& request) {
    const size_t start = request.find("b=") + 2;
    const size_t end = request.find('&', start);
    return testsupport::DecodeString2Blob(request.substr(start, end - start));
}

// A whole 200 reply with its length.
inline std::string Reply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A player client whose "oconf.bar" names a server on 127.0.0.1 through a resolver of the test, on
// a clock of the test (milliseconds in `now`).
class PlayerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        twlive::InitSockets();
        twlive::hostcache::setResolver([this](const std::string& name, twlive::hostcache::Address& address) {
            ++lookups;
            if (name != kHost || !resolves) return false;
            const uint8_t loopback[4] = {127, 0, 0, 1};
            std::copy(std::begin(loopback), std::end(loopback), address.bytes);
            return true;
        });
        platform::RunLoop::main().setClock([this] { return double(now.load()) / 1000.0; }, nullptr);
        twlive::SetPathPrefixes(dir.path() + "/", dir.path() + "/");
    }
    void TearDown() override {
        twlive::InitSockets();
        twlive::hostcache::setResolver(nullptr);
        platform::RunLoop::main().setClock(nullptr, nullptr);
        twlive::SetPathPrefixes("", "");
    }

    void WriteConfig(const std::string& text) {
        std::ofstream(dir.file("oconf.bar"), std::ios::binary) << text;
    }
    void WriteConfigFor(int port) {
        WriteConfig("TGI: 1234\nXPlayerURL: http://" + std::string(kHost) + ":" + std::to_string(port) +
                    "/xp/players.php\nXPPHPVerNo: 1.2\n");
    }

    // Updates until the observer heard something or a real-time bound passes.
    template <class Client, class Observer> void UpdateUntilHeard(Client& client, Observer& observer) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (observer.heard.empty() && client.isPending() && std::chrono::steady_clock::now() < deadline) {
            client.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A fresh client of the twin, observed and given the user key, sent through `send` and updated
    // until it heard something; answers what it heard.
    template <class Twin, class Send>
    std::vector<std::string> Heard(Send send, const char* userKey = nullptr) {
        twlive::BasicPlayerUser<Twin> user;
        RecordingObserver<Twin> observer;
        user.setObserver(&observer);
        user.setUserKey(userKey);
        send(user);
        UpdateUntilHeard(user, observer);
        return observer.heard;
    }

    testsupport::TempDir dir;
    std::atomic<int64_t> now{1000};
    std::atomic<int> lookups{0};
    std::atomic<bool> resolves{true};
};

} // namespace portaltest
