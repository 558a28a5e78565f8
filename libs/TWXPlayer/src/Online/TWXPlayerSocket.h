#pragma once

#include <cstdint>
#include <string>

struct HostCacheEntry;
class TWXPlayerSocketObserver;

// The player client's socket: every operation is non-blocking and polled from the caller's update.
// Run carries one request of the observer through its states; drivers may also call the connect,
// send and receive steps themselves.
class TWXPlayerSocket {
public:
    enum State {
        STATE_IDLE,
        STATE_RESOLVING,
        STATE_CONNECTING,
        STATE_SENDING,
        STATE_RECEIVING,
        STATE_COMPLETE,
        STATE_FINISHED,
        STATE_FAILED,
        STATE_STOPPED
    };
    enum ConnectState { CONNECT_NONE, CONNECT_PENDING, CONNECT_DONE, CONNECT_FAILED };
    enum SelectMode { SELECT_READ = 0, SELECT_WRITE = 1 };
    enum Kind { KIND_NONE = 0, KIND_STREAM = 1, KIND_DATAGRAM = 2 };

    // What Send and Recv give when nothing could move yet on a descriptor that does not block.
    static constexpr int kAgain = -2;
    static constexpr int kChunk = 2048;
    static constexpr uint32_t kResolveLimitMs = 10000;
    static constexpr uint32_t kConnectLimitMs = 30001;

    TWXPlayerSocket(const char* host, int port, TWXPlayerSocketObserver* observer);
    virtual ~TWXPlayerSocket();
    TWXPlayerSocket(const TWXPlayerSocket&) = delete;
    TWXPlayerSocket& operator=(const TWXPlayerSocket&) = delete;

    virtual int GetLocalAddress(std::string& address) = 0;
    virtual int Reset();
    virtual void Run();
    virtual void Stop();
    virtual bool IsBusy() const;
    virtual bool HasError() const;
    virtual const HostCacheEntry* GetHostByName(const char* name) = 0;
    virtual int GetHostAddress(std::string& address, const char* name) = 0;
    virtual int GetHostName(std::string& name) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    virtual int Connect() = 0;
    // Port 0: the socket's own.
    virtual int ConnectByName(const char* host, int port) = 0;
    virtual int CloseSocket() = 0;
    virtual int Select(int mode) = 0;
    virtual int Send(const char* data, int length) = 0;
    virtual int Recv(char* buffer, int size) = 0;
    virtual bool IsSelected() = 0;
    // The accepted connection, owned by the caller; null on failure.
    virtual TWXPlayerSocket* Accept() = 0;
    virtual int Bind(const char* address, int port) = 0;
    virtual int SendTo(const char* data, int length, const char* address, int port) = 0;
    virtual int RecvFrom(char* buffer, int size) = 0;
    virtual int RecvFromUnkownIP(char* buffer, int size, std::string& address, int& port) = 0;
    virtual int Listen(int backlog) = 0;
    virtual int ConnectTo(const char* address, int port) = 0;
    virtual int CreateTCPSocket() = 0;
    virtual int CreateUDPSocket() = 0;
    virtual int CreateICMPSocket() = 0;
    // Empty when the local host name does not resolve.
    virtual std::string GetLocalIP() = 0;
    virtual int GetLocalPort() = 0;
    virtual int SetBroadcast() = 0;
    virtual int SendBroadcast(const char* data, int length, int port) = 0;

    // 0 when the stored value lies outside 0..100.
    int GetSendPercentage() const;
    int GetState() const { return m_state; }
    int GetConnectState() const { return connectState_; }
    int GetPort() const { return port_; }
    const char* GetHost() const { return host_.empty() && !hasHost_ ? nullptr : host_.c_str(); }
    const std::string& GetPeerAddress() const { return peerAddress_; }
    int GetPeerPort() const { return peerPort_; }

protected:
    void SetHost(const char* host);
    void SetPort(int port) { port_ = port; }
    void Fail();
    void ReceiveStep();
    void TakeHeader();

    int m_state = STATE_IDLE;
    int descriptor_ = -1;
    const HostCacheEntry* hostEntry_ = nullptr;
    int port_ = 0;
    std::string host_;
    bool hasHost_ = false;
    TWXPlayerSocketObserver* observer_ = nullptr;
    char chunk_[kChunk] = {};
    std::string response_;
    bool awaitingHeader_ = false;
    bool lengthKnown_ = false;
    bool chunked_ = false;
    int contentLength_ = 0;
    int sent_ = 0;
    int sendPercentage_ = 0;
    uint32_t sendStartMs_ = 0;
    uint32_t receiveStartMs_ = 0;
    int connectState_ = CONNECT_NONE;
    uint32_t connectStartMs_ = 0;
    uint32_t resolveStartMs_ = 0;
    int kind_ = KIND_NONE;
    std::string peerAddress_;
    int peerPort_ = 0;
};

// A new socket owned by the caller: TLS when secure, plain TCP otherwise.
TWXPlayerSocket* CreateClientSocket(const char* host, int port, TWXPlayerSocketObserver* observer,
                                    bool secure);
