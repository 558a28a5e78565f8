#pragma once

#include "TWXPlayer/src/Online/Thread.h"

#include <atomic>
#include <cstdint>

typedef struct ssl_st SSL;

// Runs one TLS client handshake on a thread of its own, so the polling caller never blocks.
class SSLConnectUtility : public Thread {
public:
    enum HandshakeState { HANDSHAKE_NONE, HANDSHAKE_RUNNING, HANDSHAKE_DONE, HANDSHAKE_FAILED };

    explicit SSLConnectUtility(SSL* connection) : connection_(connection) {}
    ~SSLConnectUtility() override { Stop(); }

    int GetState() const { return state_.load(std::memory_order_acquire); }
    uint32_t GetStartMs() const { return startMs_; }

protected:
    int Init() override;
    int Step() override { return ConnectBySSL(); }

private:
    int ConnectBySSL();

    SSL* connection_;
    std::atomic<int> state_{HANDSHAKE_NONE};
    uint32_t startMs_ = 0;
};
