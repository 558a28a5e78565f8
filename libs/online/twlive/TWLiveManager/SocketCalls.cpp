#include "online/twlive/TWLiveManager/SocketCalls.h"

#include "TWXPlayer/src/Online/SocketAddress.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace twlive::socketcalls {
namespace {

constexpr int32_t kLastPort = 65535;

std::string dottedAddress(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Whether the interface of that name (an alias such as "eth0:1" asks for "eth0") is up.
bool interfaceIsUp(int helper, const char* name) {
    ifreq request{};
    std::memcpy(request.ifr_name, name, strnlen(name, IFNAMSIZ - 1));
    if (char* colon = std::strchr(request.ifr_name, ':')) *colon = '\0';
    return ioctl(helper, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP);
}

} // namespace

bool localInterfaceAddress(std::string& address) {
    const int helper = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (helper < 0) return false;
    std::vector<char> buffer(kInterfaceListBytes);
    ifconf list{};
    list.ifc_len = int(buffer.size());
    list.ifc_buf = buffer.data();
    const bool listed = ioctl(helper, SIOCGIFCONF, &list) == 0;
    const size_t entries = listed ? size_t(list.ifc_len) / sizeof(ifreq) : 0;
    for (size_t i = 0; i < entries; ++i) {
        const ifreq& entry = list.ifc_req[i];
        if (entry.ifr_addr.sa_family != AF_INET || !interfaceIsUp(helper, entry.ifr_name)) continue;
        const std::string text = dottedAddress(reinterpret_cast<const sockaddr_in&>(entry.ifr_addr).sin_addr);
        if (text != kLoopbackAddress) address = text;
    }
    close(helper);
    return listed;
}

std::string localHostName() {
    char name[kMaxLocalHostName + 1] = {};
    gethostname(name, kMaxLocalHostName);
    return name;
}

std::optional<std::string> localHostAddress() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(localHostName().c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    const std::string text = dottedAddress(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr);
    freeaddrinfo(found);
    return text;
}

int acceptPeer(int descriptor, std::string& address, int32_t& port) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int accepted = accept4(descriptor, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
    if (accepted < 0) return -1;
    address = dottedAddress(peer.sin_addr);
    port = ntohs(peer.sin_port);
    return accepted;
}

int32_t bindFrom(int descriptor, const char* address, int32_t port) {
    uint8_t local[4] = {};
    if (address && !parseDotted(address, local)) {
        errno = EINVAL;
        return -1;
    }
    const int reuse = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // Only a port in use (or kept for the system) sends the search on; any other failure ends it.
    for (int32_t candidate = port < 0 ? 0 : port; candidate <= kLastPort; ++candidate) {
        const sockaddr_in target = SocketAddressOf(local, candidate);
        if (bind(descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
            return localPort(descriptor);
        if (errno != EADDRINUSE && errno != EACCES) return -1;
    }
    return -1;
}

int32_t localPort(int descriptor) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

bool parseDotted(const std::string& text, uint8_t address[4]) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
    std::memcpy(address, &parsed, sizeof parsed);
    return true;
}

ssize_t sendDatagram(int descriptor, const char* data, size_t length, const std::string& address,
                     int32_t port) {
    uint8_t raw[4] = {};
    if (!parseDotted(address, raw)) {
        errno = EINVAL;
        return -1;
    }
    const sockaddr_in target = SocketAddressOf(raw, port);
    return sendto(descriptor, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
                  sizeof target);
}

ssize_t receiveDatagram(int descriptor, char* buffer, size_t size, std::string* address, int32_t* port) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t count =
        recvfrom(descriptor, buffer, size, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (count >= 0 && address) *address = dottedAddress(sender.sin_addr);
    if (count >= 0 && port) *port = ntohs(sender.sin_port);
    return count;
}

} // namespace twlive::socketcalls
