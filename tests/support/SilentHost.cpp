#include "support/SilentHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr int kBacklog = 16;

} // namespace

SilentHost::SilentHost() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, kBacklog) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("silent host: no listening socket");
    }
    port_ = ntohs(address.sin_port);
}

SilentHost::~SilentHost() {
    ::close(listener_);
}

std::string SilentHost::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

} // namespace testsupport
