/*
 * Collects the portal's settings from environment variables into a PortalSettings value that holds
 * its own copies, so a later change of the environment reaches only values read after it. host()
 * is worked out from the stored base address on each call.
 */
#include "online/twlive/PortalSettings.h"

#include <cstdlib>

namespace twlive {
namespace {

constexpr char kDefaultCipherKey[] = "Hx7dNu==";
constexpr char kDefaultInterface[] = "en0";
constexpr char kSchemeEnd[] = "://";

std::string setting(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    // Only an unset variable takes the fallback; one set to an empty text stays empty.
    return value ? value : fallback;
}

} // namespace

std::string PortalSettings::host() const {
    const size_t scheme = baseAddress.find(kSchemeEnd);
    if (scheme == std::string::npos) return "";
    // With "https" the separator is at 5, so the host starts at 8 and ends before a port, path,
    // query or fragment.
    const size_t start = scheme + sizeof(kSchemeEnd) - 1;
    const size_t end = baseAddress.find_first_of("/:?#", start);
    return baseAddress.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

PortalSettings readPortalSettings() {
    PortalSettings settings;
    settings.baseAddress = setting("FABLEMOOR_PORTAL_ADDRESS");
    settings.domain = setting("FABLEMOOR_PORTAL_DOMAIN");
    settings.appStorePrefix = setting("FABLEMOOR_PORTAL_APPSTORE_PREFIX");
    settings.shortLinkPrefixes = {setting("FABLEMOOR_PORTAL_SHORTLINK_1"),
                                  setting("FABLEMOOR_PORTAL_SHORTLINK_2"),
                                  setting("FABLEMOOR_PORTAL_SHORTLINK_3")};
    settings.cipherKey = setting("FABLEMOOR_PORTAL_CIPHER_KEY", kDefaultCipherKey);
    settings.interfaceName = setting("FABLEMOOR_PORTAL_INTERFACE", kDefaultInterface);
    settings.promotionAddress = setting("FABLEMOOR_PROMOTION_ADDRESS");
    return settings;
}

} // namespace twlive
