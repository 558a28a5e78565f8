/*
 * Reads an interface's hardware address through a replaceable reader, the system's own when none
 * is set, and reports failure in the result's error field. Printing is left to the caller, who can
 * ask isFirstLinkAddressError whether the error is new. The reader is atomic, while the set of
 * errors already met has its own lock.
 */
#include "platform/device/LinkAddress.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <net/if.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

std::atomic<LinkAddressReader> reader{nullptr};
std::mutex reportedLock;
std::set<std::pair<std::string, LinkAddressError>> reported;

LinkAddress systemLinkAddress(const char* interfaceName) {
    LinkAddress address;
    if (!interfaceName || if_nametoindex(interfaceName) == 0) {
        address.error = LinkAddressError::NoInterfaceIndex;
        return address;
    }
    // Nothing is sent through this socket; it only gives ioctl a descriptor to ask through.
    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    if (handle < 0) {
        address.error = LinkAddressError::FirstQuery;
        return address;
    }
    ifreq request{};
    // The request starts zeroed and the last byte is never copied over, so even a cut name stays
    // terminated.
    std::strncpy(request.ifr_name, interfaceName, IFNAMSIZ - 1);
    // On failure the address bytes keep their zeros, so a caller must look at the error before
    // using them.
    if (ioctl(handle, SIOCGIFHWADDR, &request) == 0)
        std::memcpy(address.bytes, request.ifr_hwaddr.sa_data, sizeof(address.bytes));
    else
        address.error = LinkAddressError::SecondQuery;
    close(handle);
    return address;
}

} // namespace

const char* linkAddressErrorText(LinkAddressError error) {
    switch (error) {
    case LinkAddressError::NoInterfaceIndex:
        return "Error: if_nametoindex error";
    case LinkAddressError::FirstQuery:
        return "Error: sysctl, take 1";
    case LinkAddressError::NoMemory:
        return "Could not allocate memory. error!";
    case LinkAddressError::SecondQuery:
        return "Error: sysctl, take 2";
    case LinkAddressError::None:
        break;
    }
    return "";
}

bool isFirstLinkAddressError(const char* interfaceName, LinkAddressError error) {
    std::lock_guard<std::mutex> hold(reportedLock);
    // Interface and error together form the key: a repeat of the same pair gives false, but
    // another error on the same interface gives true. A null name is filed as the empty one.
    return reported.emplace(interfaceName ? interfaceName : "", error).second;
}

std::string linkAddressText(const LinkAddress& address) {
    const uint8_t* b = address.bytes;
    // Six pairs and five colons make 17 characters, plus the terminating null.
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

LinkAddress readLinkAddress(const char* interfaceName) {
    const LinkAddressReader current = reader;
    return current ? current(interfaceName) : systemLinkAddress(interfaceName);
}

void setLinkAddressReader(LinkAddressReader newReader) {
    reader = newReader;
    // Another reader is another machine, whose errors are news again.
    std::lock_guard<std::mutex> hold(reportedLock);
    reported.clear();
}

} // namespace platform
