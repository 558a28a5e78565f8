#pragma once

#include "TWXPlayer/src/Online/Xhttp.h"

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
    bool operator==(const ProxySettings& other) const;
};

// The connection between an HTTP exchange and its socket: straight to the server, or through a
// CONNECT tunnel of the proxy, answering its Basic or NTLM demands. Every step polls. A proxy that
// refuses the tunnel, demands another scheme, refuses the credentials it was given or closes before
// its reply is an error at once (HasError); a refusal of the credentials stands for every later
// request until the proxy settings change, so the same wrong password is never sent again.
class TWXProxy {
public:
    // Results of Send and Recv besides a count: not yet ready, or the connection failed (a reset).
    static constexpr int kNotReady = -1;
    static constexpr int kBroken = -2;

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
    // The count, kNotReady while the socket is not ready, kBroken when it failed; Recv gives 0 when
    // the peer has closed.
    int Send(const char* data, int length);
    int Recv(char* buffer, int size);
    void Close();
    void Stop();
    bool HasError() const;
    int GetSendPercentage() const;
    int GetScheme() const { return scheme_; }
    int GetPhase() const { return phase_; }

private:
    // One send or receive once the socket is ready for it, its result as Send and Recv give it.
    template <typename Move> int Transfer(int mode, Move move);
    // True once the reply's head is whole; a close, a failure or a head past the buffer refuses.
    bool ReadTunnelReply();
    bool SendHttpTunnelRequest();
    int ParseHttpTunnelRequest();
    // The answer to a 407 that carried no credentials yet; false for a demand not answered.
    bool TakeDemand(const HttpHeaders& headers);
    void Reconnect();
    // Ends the tunnel's building with the line; with `credentials` the refusal stands for later
    // requests with the same settings.
    void Refuse(const char* line, bool credentials);

    int scheme_ = SCHEME_NONE;
    std::string targetHost_;
    int targetPort_ = 0;
    std::unique_ptr<TWXPlayerSocket> socket_;
    CSSLSocket* tls_; // the socket when it is a TLS one
    int progress_ = AUTH_INITIAL;
    int phase_ = PHASE_CONNECTING;
    bool awaiting_ = false;
    bool refused_ = false;
    bool credentialsRefused_ = false;
    ProxySettings refusedSettings_; // the settings whose credentials the proxy refused
    uint8_t serverChallenge_[8] = {};
    char reply_[kBufferSize + 1] = {};
    int replyLength_ = 0;
    int replyContentLength_ = 0;
};
