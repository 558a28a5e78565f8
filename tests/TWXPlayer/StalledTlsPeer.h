#pragma once

#include "support/ScriptedPeer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A server on 127.0.0.1 that takes each TCP connection and the client's first handshake record and
// never answers it, so the client's handshake thread waits in its read. Going away shuts the
// connections down, which ends any handshake still waiting.
class StalledTlsPeer {
public:
    // How long a call that ends a stalled handshake may take before it counts as held by it; a sound
    // call takes milliseconds.
    static constexpr std::chrono::seconds kWidestWait{20};

    StalledTlsPeer()
        : peer_(std::make_unique<testsupport::ScriptedPeer>([this](int connection) {
              // A TLS record of any kind starts with its type byte; the client's first is a handshake.
              if (!testsupport::ScriptedPeer::ReadUntil(connection, kHandshakeRecord).empty()) ++begun_;
              testsupport::ScriptedPeer::ReadAll(connection);
          })),
          port_(peer_->Port()) {}

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Handshakes whose first record has come.
    int Begun() const { return begun_; }

    // Runs the call on a thread of its own and waits for it to end: false when it did not end within
    // kWidestWait, in which case the peer goes first, so that the call can end and be joined.
    bool Ends(const std::function<void()>& call) {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::thread caller([&] {
            call();
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ended.notify_all();
        });
        bool inTime = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            inTime = ended.wait_for(lock, kWidestWait, [&] { return done; });
        }
        if (!inTime) peer_.reset();
        caller.join();
        return inTime;
    }

private:
    static constexpr char kHandshakeRecord[] = "\x16";

    std::atomic<int> begun_{0};
    std::unique_ptr<testsupport::ScriptedPeer> peer_;
    int port_ = 0;
};
