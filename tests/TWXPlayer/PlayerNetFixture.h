#pragma once

#include "TWXPlayer/src/Online/SockUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"
#include "TWXPlayer/src/Online/TWXProxy.h"

#include "FakeClock.h"
#include "support/ProxyEmulator.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A fake clock and a fresh host cache with the system's resolver for each test.
class PlayerNetTest : public ::testing::Test {
protected:
    PlayerNetTest() { SockUtility::Clear(); }
    ~PlayerNetTest() override { SockUtility::Clear(); }

    FakeClock clock_;
};

// The process's proxy settings name the emulator, with the user "alice" and the password "Passw0rd".
inline void UseProxy(const testsupport::ProxyEmulator& emulator) {
    ProxySettings& settings = ProxySettings::Get();
    settings.enabled = true;
    settings.host = "127.0.0.1";
    settings.port = uint16_t(emulator.Port());
    settings.userName = "alice";
    settings.password = "Passw0rd";
}

// Pumps until the predicate holds; false after the wait.
template <typename Pump, typename Predicate> bool PumpUntil(Pump pump, Predicate done) {
    return testsupport::WaitUntil([&] {
        pump();
        return done();
    });
}

// Every observer call as a line: "success 503 x|", "failure 15 40", "timeout 1", "network".
class RecordingObserver : public TWXPlayerObserver {
public:
    void OnNetworkError() override { calls.push_back("network"); }
    void OnRequestTimeout(int functionId) override {
        calls.push_back("timeout " + std::to_string(functionId));
    }
    void OnRequestSuccess(int functionId, const char* payload, int length) override {
        calls.push_back("success " + std::to_string(functionId) + " " + std::string(payload, size_t(length)));
    }
    void OnRequestFailure(int functionId, int code) override {
        calls.push_back("failure " + std::to_string(functionId) + " " + std::to_string(code));
    }

    std::vector<std::string> calls;
};
