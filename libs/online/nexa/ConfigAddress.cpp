#include "online/nexa/ConfigAddress.h"

#include "online/nexa/LightRequest.h"

#include <cstdlib>

namespace nexa {
namespace {

constexpr char kSettingName[] = "FABLEMOOR_CONFIG_ADDRESS";
constexpr char kSchemeEnd[] = "://";

} // namespace

std::string ConfigAddress() {
    const char* value = std::getenv(kSettingName);
    return value && light::IsHostAndPort(value) ? value : "";
}

std::string LocatorHostOf(const std::string& vessary) {
    const std::string::size_type scheme = vessary.find(kSchemeEnd);
    const std::string host =
        scheme == std::string::npos ? vessary : vessary.substr(scheme + sizeof(kSchemeEnd) - 1);
    return light::IsHostAndPort(host) ? host : "";
}

} // namespace nexa
