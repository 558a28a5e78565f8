#include "platform/device/Device.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

DeviceFacts& facts() {
    static DeviceFacts current;
    return current;
}

std::atomic<LogWriter> logWriter{nullptr};

// The whole text, however long, formatted as the C library does.
std::string formatText(const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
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

void setLogWriter(LogWriter writer) {
    logWriter = writer;
}

void log(const char* format, ...) {
    const LogWriter writer = logWriter.load();
    if (!writer) return;
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatText(format, arguments);
    va_end(arguments);
    writer(text.c_str());
}

} // namespace platform
