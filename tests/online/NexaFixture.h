#pragma once

#include "online/nexa/Clock.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/Twuid.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace nexatest {

// The tests' clock: its seconds move only when told; a pause between update passes lasts until the
// clock is moved, or a real millisecond at most.
class FakeClock : public nexa::Clock {
public:
    static constexpr int64_t kStart = 1000000;

    int64_t NowSeconds() override { return now_; }
    void Pause(uint32_t) override {
        std::unique_lock<std::mutex> hold(mutex_);
        const int64_t before = now_;
        moved_.wait_for(hold, std::chrono::milliseconds(1), [&] { return now_ != before; });
    }
    void Advance(int64_t seconds) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            now_ += seconds;
        }
        moved_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable moved_;
    std::atomic<int64_t> now_{kStart};
};

// What an asynchronous operation reported to its callback, and on which thread.
struct AsyncReport {
    std::mutex mutex;
    std::atomic<bool> done{false};
    int32_t operation = 0;
    int32_t result = -1;
    std::string response = "unset";
    std::string thread;

    static void Receive(int32_t operation, std::string* response, int32_t result, void* user) {
        auto* report = static_cast<AsyncReport*>(user);
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        {
            std::lock_guard<std::mutex> hold(report->mutex);
            report->operation = operation;
            report->result = result;
            report->response = response ? *response : "null";
            report->thread = name;
        }
        // The last touch of the report: a waiter may let it go as soon as it sees this.
        report->done = true;
    }
    bool Wait() {
        return testsupport::WaitUntil([this] { return done.load(); });
    }
};

// Each test starts with empty stores (keychain, user defaults, the process's identity) and the fake
// clock, and leaves no client behind.
class CleanIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetKeychain();
        platform::resetUserDefaults();
        nexa::TWUID::ForgetDeviceTWUID();
        nexa::SetClock(&clock_);
    }
    void TearDown() override {
        nexa::Nexa::DestroyInstance();
        nexa::SetClock(nullptr);
        nexa::TWUID::ForgetDeviceTWUID();
        platform::resetKeychain();
        platform::resetUserDefaults();
    }

    FakeClock clock_;
};

// The platform (configuration, locator, authentication, storage) on one loopback HTTPS server.
class NexaOnLoopback : public CleanIdentity {
protected:
    nexa::Nexa& Client() { return *nexa::Nexa::GetInstance(); }
    int32_t Initialize() { return Client().Initialize("cid", false, nullptr, nullptr); }
    size_t Count(const std::string& method, const std::string& path) const {
        return server_.CountRequests(method, path);
    }
    // The requests whose path begins with the prefix.
    std::vector<testsupport::HttpRequestRecord> RequestsTo(const std::string& prefix) const {
        std::vector<testsupport::HttpRequestRecord> found;
        for (const auto& request : server_.Requests())
            if (request.path.compare(0, prefix.size(), prefix) == 0) found.push_back(request);
        return found;
    }

    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::LoopbackStorage storage_{server_};
    testsupport::LoopbackPlatform platform_{server_};
};

} // namespace nexatest
