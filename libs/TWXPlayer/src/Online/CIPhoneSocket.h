/*
 * Declares a socket class that drives one system descriptor behind the TWXPlayerSocket interface.
 * The connect functions are meant to be polled: ConnectAddress starts an attempt, AwaitConnect
 * follows it and FailConnect ends it, so the public functions differ mainly in where the address
 * comes from. Select, Send and Recv leave their outcome in the two private fields.
 */
#pragma once

#include "TWXPlayer/src/Online/TWXPlayerSocket.h"

// The BSD-socket implementation, IPv4 only.
class CIPhoneSocket : public TWXPlayerSocket {
public:
    // Longest host name read, without its terminating zero.
    static constexpr int kMaxLocalHostName = 255;

    CIPhoneSocket(const char* host, int port, TWXPlayerSocketObserver* observer);
    ~CIPhoneSocket() override;

    int GetLocalAddress(std::string& address) override;
    const HostCacheEntry* GetHostByName(const char* name) override;
    int GetHostAddress(std::string& address, const char* name) override;
    int GetHostName(std::string& name) override;
    int CreateSocket() override;
    int GetLastError() override;
    int SetNonBlocking() override;
    int Connect() override;
    int ConnectByName(const char* host, int port) override;
    int CloseSocket() override;
    int Select(int mode) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int size) override;
    // Reports the latest Select call; it does not poll again.
    bool IsSelected() override { return selected_; }
    TWXPlayerSocket* Accept() override;
    int Bind(const char* address, int port) override;
    int SendTo(const char* data, int length, const char* address, int port) override;
    int RecvFrom(char* buffer, int size) override;
    int RecvFromUnkownIP(char* buffer, int size, std::string& address, int& port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTCPSocket() override;
    int CreateUDPSocket() override;
    int CreateICMPSocket() override;
    std::string GetLocalIP() override;
    int GetLocalPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* data, int length, int port) override;

    // The descriptor, for the TLS layer that runs on top of it.
    int GetDescriptor() const { return descriptor_; }

private:
    struct ConnectMessages {
        // Logged without arguments, so the text must hold no format specifiers.
        const char* unblock;
        // Logged with the error number, so it needs exactly one integer specifier.
        const char* refused;
        bool timed;
    };
    int ConnectAddress(const uint8_t address[4], int port, const ConnectMessages& messages);
    int AwaitConnect(bool timed);
    int FailConnect();
    int CreateKind(int type, int protocol, int kind);
    // The last failure only says that nothing could move yet.
    bool WouldBlock() const;

    bool selected_ = false;
    // Not cleared by a later success, so it means something only after a failed call.
    int lastError_ = 0;
};
