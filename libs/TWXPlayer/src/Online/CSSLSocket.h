#pragma once

#include "TWXPlayer/src/Online/CIPhoneSocket.h"

#include <memory>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
class SSLConnectUtility;

// TLS over an owned plain socket. The handshake runs on its own thread and the peer is verified
// against the trust roots (the web tools' certificate file, or the system's) and the host name.
// A socket whose port is 80 carries plain TCP.
class CSSLSocket : public TWXPlayerSocket {
public:
    static constexpr int kPlainPort = 80;
    static constexpr int kSecurePort = 443;
    static constexpr uint32_t kHandshakeLimitMs = 30001;

    CSSLSocket(const char* host, int port, TWXPlayerSocketObserver* observer);
    ~CSSLSocket() override;

    int GetLocalAddress(std::string& address) override { return inner_->GetLocalAddress(address); }
    int Reset() override;
    void Run() override { inner_->Run(); }
    void Stop() override;
    bool IsBusy() const override { return inner_->IsBusy(); }
    bool HasError() const override;
    const HostCacheEntry* GetHostByName(const char* name) override { return inner_->GetHostByName(name); }
    int GetHostAddress(std::string& address, const char* name) override {
        return inner_->GetHostAddress(address, name);
    }
    int GetHostName(std::string& name) override { return inner_->GetHostName(name); }
    int CreateSocket() override;
    int GetLastError() override { return inner_->GetLastError(); }
    int SetNonBlocking() override { return inner_->SetNonBlocking(); }
    int Connect() override;
    int ConnectByName(const char* host, int port) override;
    int CloseSocket() override;
    int Select(int mode) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int size) override;
    bool IsSelected() override { return inner_->IsSelected(); }
    TWXPlayerSocket* Accept() override { return inner_->Accept(); }
    int Bind(const char* address, int port) override { return inner_->Bind(address, port); }
    int SendTo(const char* data, int length, const char* address, int port) override {
        return inner_->SendTo(data, length, address, port);
    }
    int RecvFrom(char* buffer, int size) override { return inner_->RecvFrom(buffer, size); }
    int RecvFromUnkownIP(char* buffer, int size, std::string& address, int& port) override {
        return inner_->RecvFromUnkownIP(buffer, size, address, port);
    }
    int Listen(int backlog) override { return inner_->Listen(backlog); }
    int ConnectTo(const char* address, int port) override;
    int CreateTCPSocket() override { return inner_->CreateTCPSocket(); }
    int CreateUDPSocket() override { return inner_->CreateUDPSocket(); }
    int CreateICMPSocket() override { return inner_->CreateICMPSocket(); }
    std::string GetLocalIP() override { return inner_->GetLocalIP(); }
    int GetLocalPort() override { return inner_->GetLocalPort(); }
    int SetBroadcast() override { return inner_->SetBroadcast(); }
    int SendBroadcast(const char* data, int length, int port) override {
        return inner_->SendBroadcast(data, length, port);
    }

    // One polling step of the TLS set-up; 1 when the connection is ready for use.
    int ConnectBySSL();
    // The TCP connection alone (1 once made), to a proxy whose tunnel then carries TLS to this
    // socket's own host.
    int ConnectTunnelByName(const char* proxyHost, int proxyPort);
    bool IsPlain() const { return port_ == kPlainPort; }
    bool IsHandshaking() const;

private:
    template <typename InnerConnect> int ConnectThen(InnerConnect innerConnect);
    int StartHandshake();
    int VerifyPeer();
    int FailWith(const char* format, const char* detail);
    // Shuts a running handshake's descriptor down before its thread is joined: closed first, the
    // descriptor would leave the thread blocked in the handshake, or reading another socket's bytes.
    void EndWorker();
    // Ends the worker and frees the TLS connection; the descriptor is left to the caller.
    void EndTls();

    std::unique_ptr<CIPhoneSocket> inner_;
    bool connected_ = false;
    // Connected to a proxy whose tunnel is being asked for: the request and reply go in plain.
    bool tunnelling_ = false;
    bool ready_ = false;
    bool failed_ = false;
    SSL* connection_ = nullptr;
    SSL_CTX* context_ = nullptr;
    std::unique_ptr<SSLConnectUtility> worker_;
};
