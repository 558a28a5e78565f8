#pragma once

#include "support/ScriptedPeer.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// An HTTP proxy that grants CONNECT tunnels: at once (with a header line, or bare: the status line
// and the blank line alone), after Basic credentials (its first demand closes the connection),
// after an NTLM handshake whose NT response it checks itself, or never (it demands Negotiate,
// Digest or Bearer). A granted tunnel carries bytes to and from the CONNECT line's port on
// 127.0.0.1.
class ProxyEmulator {
public:
    enum class Demand { None, BareGrant, Basic, Ntlm, Negotiate, Digest, Bearer };
    static constexpr char kServerChallenge[] = "\x01\x23\x45\x67\x89\xAB\xCD\xEF";

    struct Exchange {
        std::string request;       // the CONNECT request with its headers
        std::string authorization; // its Proxy-Authorization value, if any
        size_t messageSize = 0;    // bytes of a decoded NTLM message
        bool responseVerified = false;
    };

    ProxyEmulator(Demand demand, std::string user, std::string password);

    int Port() const { return peer_.Port(); }
    int Connections() const { return peer_.Connections(); }
    std::vector<Exchange> Exchanges() const;

private:
    void Serve(int connection);
    std::string Answer(Exchange& exchange, bool& close);
    void Relay(int connection, const std::string& request);

    Demand demand_;
    std::string user_;
    std::string password_;
    mutable std::mutex mutex_;
    std::vector<Exchange> exchanges_;
    ScriptedPeer peer_;
};

} // namespace testsupport
