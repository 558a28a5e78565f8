#pragma once

#include <string>

namespace testsupport {

// A TCP port on 127.0.0.1 that takes connections (the system completes them for the listening
// socket) and never answers a byte: a TLS handshake with it never ends.
class SilentHost {
public:
    SilentHost();
    ~SilentHost();
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:port".
    std::string Address() const;

private:
    int listener_ = -1;
    int port_ = 0;
};

} // namespace testsupport
