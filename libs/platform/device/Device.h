#pragma once

#include <cstddef>
#include <string>

namespace platform {

// What the device tells about itself. A desktop answers as a current system would; tests set their own.
struct DeviceFacts {
    std::string systemVersion = "6.1";
    bool answersMultitasking = true;
    bool multitaskingSupported = true;
    double coreFoundationVersion = 793.0;
    bool answersInterfaceIdiom = true;
    int interfaceIdiom = 0; // 0 phone, 1 pad
    std::string model = "iPhone";
    std::string machine = "iPhone3,1"; // the hardware model ("hw.machine")
    float batteryLevel = -1.0f;        // 0 to 1; -1 where the device does not tell
    size_t objectHash = 0;             // the hash of the device object
    std::string countryCode;           // of the current locale; empty when it names none
    std::string carrierName;           // of the cellular provider; empty without one
};

// The country of a locale name such as "en_US.UTF-8"; empty when it has none.
std::string countryCodeOfLocale(const std::string& locale);

const DeviceFacts& deviceFacts();
void setDeviceFacts(const DeviceFacts& facts);

// Compares dotted version texts by their numeric components: "3.10" is above "3.9".
int compareVersions(const std::string& a, const std::string& b);

// The platform's own log, the device's system log. Its lines go to the writer the framework installs
// (its log entry, which puts them on standard error); a program without the framework drops them.
using LogWriter = void (*)(const char* text);
// Gives back the writer it replaces, so that a passing listener can put it back.
LogWriter setLogWriter(LogWriter writer);
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
