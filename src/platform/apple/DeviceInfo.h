#pragma once

#include <cstdint>
#include <string>

// Device model codes that select the per-device tuning.
enum DeviceModelCode : int32_t {
    DEVICE_UNKNOWN = -1,
    DEVICE_SIMULATOR = 0,
    DEVICE_IPOD = 1,
    DEVICE_IPOD_LARGE_SCREEN = 2,
    DEVICE_IPHONE = 3,
    DEVICE_IPHONE_3G = 4,
    DEVICE_IPHONE_3GS = 5,
    DEVICE_IPHONE_4 = 6,
    DEVICE_IPHONE_4S = 7,
    DEVICE_IPAD = 8,
    DEVICE_IPAD_2 = 9,
    DEVICE_IPAD_3 = 10,
    DEVICE_WIN32 = 11,
    DEVICE_ANDROID = 12,
};

// What a device says about itself: its model name (empty where the platform has none), its machine
// identifier and the larger side of the application window.
struct DeviceIdentity {
    std::string modelName;
    std::string machine;
    int32_t windowLargerSide = 0;
};

// The model a device identity names; -1 for an unknown machine.
int32_t DeviceModelCodeFor(const DeviceIdentity& identity);

// The model of the running device: the launch options' override when one was given, otherwise the
// device's own answer, kept once recognised (an unknown device is examined again on every call).
int32_t GetDeviceModelCode();

// The model given by a launch option; -1 when none.
void SetDeviceModelOverride(int32_t model);
int32_t GetDeviceModelOverride();

// The six bytes of the "en0" interface's link address as "%02X:" groups; empty when unreadable.
std::string GetMacAddressText();

// Facts for customer support.
struct DeviceInfo {
    std::string macAddress;
    std::string macAddressHash; // MD5 text of macAddress
    std::string osVersion;
    std::string machine;
    std::string countryCode; // of the current locale; empty when it names none
};

void GetDeviceInfo(DeviceInfo& info);

// The country of a locale name such as "en_US.UTF-8"; empty when it has none.
std::string CountryCodeOfLocale(const std::string& locale);
