/*
 * Derives the tracking device id from a network interface's hardware address and fills the
 * tracking environment from process settings. GetMacAddress writes the address as text, and
 * DeviceIdFromMac turns that text into an MD5 digest or, when it is empty, a fixed id.
 */
#include "online/tracking/TrackingManager.h"

#include "twwebtools/Digest.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace twot {
namespace {

constexpr char kNoDevice[] = "00:00:00:00:00:00";
constexpr char kDefaultInterface[] = "en0";
constexpr size_t kDigestHexLength = 32;

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void systemTime(uint64_t& seconds, uint32_t& microseconds) {
    timeval now{};
    gettimeofday(&now, nullptr);
    seconds = uint64_t(now.tv_sec);
    microseconds = uint32_t(now.tv_usec);
}

} // namespace

std::string GetMacAddress(const std::string& interfaceName) {
    ifaddrs* addresses = nullptr;
    if (interfaceName.empty() || getifaddrs(&addresses) != 0) return "";
    std::string text;
    // An interface appears once per address family; the AF_PACKET entry is the one that carries
    // the hardware address. Bytes 02, 0A and FF become "02:0A:FF".
    for (const ifaddrs* entry = addresses; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || interfaceName != entry->ifa_name)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_hatype != ARPHRD_ETHER) continue;
        text.clear();
        for (int i = 0; i < link->sll_halen; ++i) {
            // Room for a colon, two hex digits and the terminating zero.
            char byte[4];
            std::snprintf(byte, sizeof byte, i ? ":%02X" : "%02X", link->sll_addr[i]);
            text += byte;
        }
    }
    freeifaddrs(addresses);
    return text;
}

std::string Md5Hex(const std::string& text) {
    // Holds exactly the 32 digits with no terminating zero, hence the explicit length when the
    // string is built.
    char digest[kDigestHexLength];
    if (!twwt::Md5ToHex(text.data(), text.size(), digest)) return "";
    std::string hex(digest, kDigestHexLength);
    for (char& c : hex)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

std::string DeviceIdFromMac(const std::string& macText) {
    return macText.empty() ? kNoDevice : Md5Hex(macText);
}

TrackingEnvironment TrackingEnvironment::FromSettings(const std::string& documentsDirectory) {
    TrackingEnvironment environment;
    environment.documentsDirectory = documentsDirectory;
    environment.hosts[0] = setting("FABLEMOOR_TRACKING_TEST_HOST");
    environment.hosts[1] = setting("FABLEMOOR_TRACKING_HOST");
    // Read directly, not through setting, to tell unset from empty: unset gives the default
    // interface, while an empty value stays empty and makes GetMacAddress return no address.
    const char* interfaceName = std::getenv("FABLEMOOR_TRACKING_INTERFACE");
    environment.interfaceName = interfaceName ? interfaceName : kDefaultInterface;
    environment.isNetworkReachable = [] { return true; };
    environment.now = systemTime;
    return environment;
}

} // namespace twot
