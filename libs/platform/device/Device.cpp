#include "platform/device/Device.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

DeviceFacts& facts() {
    static DeviceFacts current;
    return current;
}

} // namespace

const DeviceFacts& deviceFacts() {
    return facts();
}

void setDeviceFacts(const DeviceFacts& newFacts) {
    facts() = newFacts;
}

int compareVersions(const std::string& a, const std::string& b) {
    const char* left = a.c_str();
    const char* right = b.c_str();
    while (*left || *right) {
        char* leftEnd = nullptr;
        char* rightEnd = nullptr;
        const unsigned long l = std::strtoul(left, &leftEnd, 10);
        const unsigned long r = std::strtoul(right, &rightEnd, 10);
        if (l != r) return l < r ? -1 : 1;
        left = *leftEnd == '.' ? leftEnd + 1 : leftEnd;
        right = *rightEnd == '.' ? rightEnd + 1 : rightEnd;
        if (left == leftEnd && right == rightEnd) break; // neither advanced: not numbers any more
    }
    return 0;
}

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

} // namespace platform
