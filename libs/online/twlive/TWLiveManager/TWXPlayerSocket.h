#pragma once

#include "online/twlive/TWLiveManager/HostCache.h"
#include "online/twlive/TWLiveManager/PlayerTwins.h"
#include "online/twlive/TWLiveManager/ReplyCollector.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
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
// the observer. Every step but the send returns at once. The socket's other operations (a listening
// socket and its accepted connections, datagrams and broadcasts, the local addresses) complete the
// class; the portal itself does not use them.
template <class Twin> class BasicPlayerSocket {
public:
    enum State { IDLE, RESOLVING, CONNECTING, SENDING, RECEIVING, COMPLETE, DONE, FAILED, STOPPED };
    enum ConnectState { NOT_CONNECTING, CONNECTING_NOW, CONNECTED, CONNECT_FAILED };
    enum SelectMode { SELECT_READ = 0, SELECT_WRITE = 1 };
    enum SocketType { NO_TYPE = 0, STREAM = 1, DATAGRAM = 2 };

    static constexpr int64_t kLookupLimitMs = 10000;
    static constexpr int64_t kConnectLimitMs = 30001;
    static constexpr size_t kChunkBytes = 2048;
    static constexpr size_t kMaxLoggedBytes = 1023;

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
    int Select(int mode);
    // Whether the last poll found the descriptor ready.
    bool IsSelected() const { return selected_; }

    // The dotted address of the last IPv4 interface that is up and not the loopback; 0, with the
    // address untouched, when the interfaces cannot be listed.
    int GetLocalAddress(std::string& address);
    int GetLocalHostName(std::string& name);
    // The first address of the device's host name; none when it does not resolve.
    std::optional<std::string> GetLocalIp();
    int32_t GetLocalPort() const;
    int GetLastError() const { return errno; }

    int CreateTcpSocket();
    int CreateUdpSocket();
    // 1 once connected, 0 while connecting or after a failure (state FAILED): to a name looked up
    // through the host cache (at most 10,000 ms), or to a dotted address without a time limit.
    int ConnectByName(const std::string& name);
    int ConnectTo(const std::string& address, int32_t port);
    // One call each; the count, negative on an error.
    int Send(const char* data, size_t length);
    int Recv(char* buffer, size_t size);

    // The first port from `port` on that binds (to the dotted address, or any); -1 when none does.
    int32_t Bind(const char* address, int32_t port);
    int Listen(int backlog);
    // The accepted connection: no host name, port 0, no observer, its peer's address and port; null
    // when none could be accepted.
    std::unique_ptr<BasicPlayerSocket> Accept();
    int32_t GetSocketType() const { return socketType_; }
    const std::string& GetPeerAddress() const { return peerAddress_; }
    int32_t GetPeerPort() const { return peerPort_; }

    // Datagrams: to a dotted address; from any sender (the address and port only name it in the
    // log), or with the sender's address and port.
    int SendTo(const char* data, size_t length, const std::string& address, int32_t port);
    int RecvFrom(char* buffer, size_t size, const std::string& address, int32_t port);
    int RecvFromAny(char* buffer, size_t size, std::string& address, int32_t& port);
    void SetBroadcast();
    int SendBroadcast(const char* data, size_t length, int32_t port);

    // For options the class does not offer; -1 without a socket.
    int GetDescriptor() const { return descriptor_; }

private:
    struct ConnectLines {
        const char* unblock;
        const char* refused;
    };

    bool GetHostByName(const std::string& name);
    bool CreateSocket();
    int CreateOfType(int type, int protocol, SocketType socketType);
    bool SetNonBlocking();
    bool Connect();
    bool ConnectAddress(const uint8_t address[4], int32_t port, const ConnectLines& lines);
    bool AwaitConnect(bool timed);
    bool FailConnect();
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
    int32_t socketType_ = NO_TYPE;
    std::string peerAddress_;
    int32_t peerPort_ = 0;
    bool selected_ = false;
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
