/*
 * Answers questions about the device from one process-wide record, filled from the environment on
 * first use and replaced whole by setDeviceFacts. The log is separate: it formats a line and hands
 * it to the installed writer, held in an atomic so that it can be swapped while other threads log.
 */
#include "platform/device/Device.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace platform {
namespace {

// This machine has no cellular provider and no battery it reports; its country is the locale's.
DeviceFacts desktopFacts() {
    DeviceFacts desktop;
    const char* locale = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset, so LANG decides.
    if (!locale || !*locale) locale = std::getenv("LANG");
    desktop.countryCode = countryCodeOfLocale(locale ? locale : "");
    desktop.objectHash = std::hash<std::string>()(desktop.model);
    return desktop;
}

DeviceFacts& facts() {
    static DeviceFacts current = desktopFacts();
    return current;
}

std::atomic<LogWriter> logWriter{nullptr};

// The whole text, however long, formatted as the C library does.
std::string formatText(const char* format, va_list arguments) {
    // The measuring pass uses up `arguments`, so the copy for the writing pass must be taken
    // before it.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra one is for the terminating null, which lands on the string's own terminator.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

} // namespace

std::string countryCodeOfLocale(const std::string& locale) {
    const std::string::size_type underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    // In "en_US.UTF-8" the underscore is at 2 and the dot at 5, so two characters from 3 are
    // taken: "US". A plain "C" has no underscore and gives an empty text.
    const std::string::size_type end = locale.find_first_of(".@", underscore);
    return locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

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
        // A text that has run out reads as 0, so "6" equals "6.0". Numbers are compared, not
        // characters: after equal 3s, "3.10" against "3.9" compares 10 with 9 and gives 1.
        const unsigned long l = std::strtoul(left, &leftEnd, 10);
        const unsigned long r = std::strtoul(right, &rightEnd, 10);
        if (l != r) return l < r ? -1 : 1;
        left = *leftEnd == '.' ? leftEnd + 1 : leftEnd;
        right = *rightEnd == '.' ? rightEnd + 1 : rightEnd;
        if (left == leftEnd && right == rightEnd) break; // neither advanced: not numbers any more
    }
    return 0;
}

LogWriter setLogWriter(LogWriter writer) {
    return logWriter.exchange(writer);
}

void log(const char* format, ...) {
    // Loaded once, so that the pointer tested is the pointer called even if another thread changes
    // the writer meanwhile.
    const LogWriter writer = logWriter.load();
    if (!writer) return;
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatText(format, arguments);
    va_end(arguments);
    writer(text.c_str());
}

} // namespace platform
