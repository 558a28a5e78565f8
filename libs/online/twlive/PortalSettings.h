#pragma once

#include <array>
#include <string>

namespace twlive {

// Where the community portal lives, read from the environment in this one place. Empty addresses
// point at nothing: the portal then behaves as for a server that cannot be reached.
struct PortalSettings {
    static constexpr size_t kShortLinkPrefixes = 3;

    std::string baseAddress;    // "https://" and the portal host: FABLEMOOR_PORTAL_ADDRESS
    std::string domain;         // the portal host's domain: FABLEMOOR_PORTAL_DOMAIN
    std::string appStorePrefix; // plain-http store link prefix: FABLEMOOR_PORTAL_APPSTORE_PREFIX
    std::array<std::string, kShortLinkPrefixes> shortLinkPrefixes; // FABLEMOOR_PORTAL_SHORTLINK_1 to 3
    std::string cipherKey;     // the query cipher's key: FABLEMOOR_PORTAL_CIPHER_KEY; never logged
    std::string interfaceName; // whose hardware address identifies the device: FABLEMOOR_PORTAL_INTERFACE
    std::string
        promotionAddress; // scheme and host of the promotion redirect server: FABLEMOOR_PROMOTION_ADDRESS

    // The host of the base address ("" when the address has none).
    std::string host() const;
};

PortalSettings readPortalSettings();

} // namespace twlive
