#pragma once

#include "online/twlive/TWLiveManager/HostCache.h"
#include "online/twlive/TWLiveManager/PlayerTwins.h"
#include "online/twlive/TWLiveManager/ReplyCollector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace twlive {

// Where a socket reads the bytes to send and hands back the reply body.
class TWXPlayerSocketObserver {
public:
    virtual ~TWXPlayerSocketObserver() = default;
    virtual const std::string& GetSendData() const = 0;
    virtual void OnReceive(const std::string& body) = 0;
};
using TWXPlayerSocketObserverIPad = TWXPlayerSocketObserver;

// One HTTP exchange over a plain TCP socket, one step per Run: look the host up (on a thread of the
// host cache), connect without blocking, send the request, collect the reply and hand its body to
// the observer. Every step but the send returns at once.
template <class Twin> class BasicPlayerSocket {
public:
    enum State { IDLE, RESOLVING, CONNECTING, SENDING, RECEIVING, COMPLETE, DONE, FAILED, STOPPED };
    enum ConnectState { NOT_CONNECTING, CONNECTING_NOW, CONNECTED, CONNECT_FAILED };
    enum SelectMode { SELECT_READ = 0, SELECT_WRITE = 1 };

    static constexpr int64_t kLookupLimitMs = 10000;
    static constexpr int64_t kConnectLimitMs = 30001;
    static constexpr size_t kChunkBytes = 2048;

    BasicPlayerSocket(std::string hostName, int32_t port, TWXPlayerSocketObserver* observer);
    ~BasicPlayerSocket();
    BasicPlayerSocket(const BasicPlayerSocket&) = delete;
    BasicPlayerSocket& operator=(const BasicPlayerSocket&) = delete;

    int Start();
    void Run();
    void Stop();
    bool IsBusy() const { return state_ >= RESOLVING && state_ <= COMPLETE; }
    bool IsFailed() const { return state_ == FAILED; }
    int32_t GetState() const { return state_; }
    int32_t GetConnectState() const { return connectState_; }
    // Polls the descriptor with a zero time-out; -1 for another mode or without a descriptor.
    int Select(int mode) const;

private:
    bool GetHostByName();
    bool CreateSocket();
    bool SetNonBlocking();
    bool Connect();
    void CloseSocket();
    void Fail();
    void RunResolving();
    void RunConnecting();
    void RunSending();
    void RunReceiving();
    void RunComplete();
    void Take(ReplyCollector::Progress progress);

    int32_t state_ = IDLE;
    int descriptor_ = -1;
    bool hasHost_ = false;
    hostcache::Address host_;
    int32_t port_;
    std::string hostName_;
    TWXPlayerSocketObserver* observer_;
    ReplyCollector reply_;
    int32_t connectState_ = NOT_CONNECTING;
    std::shared_ptr<std::atomic<bool>> lookupRunning_ = std::make_shared<std::atomic<bool>>(false);
    bool lookupStarted_ = false; // a failed lookup is not repeated within one request
    int64_t connectStart_ = 0;
    int64_t lookupStart_ = 0;
};

using TWXPlayerSocket = BasicPlayerSocket<PhoneTwin>;
using TWXPlayerSocketIPad = BasicPlayerSocket<PadTwin>;

// Empties the host cache; a write to a closed connection gives an error, never the broken-pipe
// signal (every send asks for that).
void InitSockets();

} // namespace twlive
