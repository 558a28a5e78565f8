#pragma once

#include <string>

namespace nexa {

// The device as the services see it; the device id goes with every authorisation of the device
// account.
struct DeviceInfo {
    std::string model;
    std::string carrier;
    std::string country;
    std::string language;
    std::string deviceId;
};

// The "en0" interface's link address as "%02X:" groups; empty (its error line logged) when unreadable.
std::string LinkAddressText();

// The device id is the MD5 (lower-case hex) of the "en0" link address's "%02X:" text; where that
// cannot be read, the keychain's "TARNWICK_TWDID" text, made once from a new UUID.
DeviceInfo GetDeviceInfo();

} // namespace nexa
