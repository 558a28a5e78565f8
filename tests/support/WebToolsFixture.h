#pragma once

#include "support/LoopbackHttpServer.h"

#include <string>

namespace testsupport {

// Initialises the web tools once for the test program and trusts the HTTPS server's certificate
// (the setting FABLEMOOR_CA_FILE) while the object lives.
class TrustedLoopbackServer {
public:
    TrustedLoopbackServer();
    ~TrustedLoopbackServer();

    LoopbackHttpServer& server() { return server_; }

private:
    LoopbackHttpServer server_;
};

// Polls until the predicate holds or the seconds pass; true when it held.
template <typename Predicate> bool WaitUntil(Predicate predicate, int seconds = 20);

void InitializeWebTools();

} // namespace testsupport

#include <chrono>
#include <thread>

template <typename Predicate> bool testsupport::WaitUntil(Predicate predicate, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
