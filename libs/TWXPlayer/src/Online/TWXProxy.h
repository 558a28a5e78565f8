#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSSLSocket;
class TWXPlayerSocket;
class TWXPlayerSocketObserver;

// The process-wide HTTP proxy; off unless a caller turns it on.
struct ProxySettings {
    static constexpr uint16_t kDefaultPort = 3128;

    bool enabled = false;
    std::string host;
    uint16_t port = kDefaultPort;
    std::string userName;
    std::string password;

    static ProxySettings& Get();
};

// The connection between an HTTP exchange and its socket: straight to the server, or through a
// CONNECT tunnel of the proxy, answering its Basic or NTLM demands. Every step polls.
class TWXProxy {
public:
    enum Scheme { SCHEME_NONE = 1, SCHEME_BASIC = 2, SCHEME_NTLM = 3 };
    enum Progress { AUTH_INITIAL = 1, AUTH_NTLM_NEGOTIATE = 2, AUTH_NTLM_CHALLENGED = 3, AUTH_GRANTED = 4 };
    enum Phase { PHASE_CONNECTING = 1, PHASE_TUNNELLING = 2, PHASE_TUNNELLED = 3 };
    static constexpr int kBufferSize = 4096;
    static constexpr int kAuthorizationLimit = 512;

    TWXProxy(const char* host, int port, TWXPlayerSocketObserver* observer, bool secure);
    ~TWXProxy();
    TWXProxy(const TWXProxy&) = delete;
    TWXProxy& operator=(const TWXProxy&) = delete;

    void Start();
    // 1 once the target can be reached.
    int Connect(const char* host, int port);
    // -1 while the socket is not ready.
    int Send(const char* data, int length);
    int Recv(char* buffer, int size);
    void Close();
    void Stop();
    bool HasError() const;
    int GetSendPercentage() const;
    int GetScheme() const { return scheme_; }
    int GetPhase() const { return phase_; }

private:
    bool ReadTunnelReply();
    bool SendHttpTunnelRequest();
    int ParseHttpTunnelRequest();
    void Reconnect();

    int scheme_ = SCHEME_NONE;
    std::string targetHost_;
    int targetPort_ = 0;
    std::unique_ptr<TWXPlayerSocket> socket_;
    CSSLSocket* tls_; // the socket when it is a TLS one
    int progress_ = AUTH_INITIAL;
    int phase_ = PHASE_CONNECTING;
    bool awaiting_ = false;
    bool refused_ = false;
    uint8_t serverChallenge_[8] = {};
    char reply_[kBufferSize + 1] = {};
    int replyLength_ = 0;
    int replyContentLength_ = 0;
};
