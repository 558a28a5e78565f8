/*
 * Formats the player's printf-style lines and sends them through a log channel whose sink hands
 * them to the installed host. logMsg and logError differ only in severity, which the sink turns
 * back into the host's type. The host pointer is borrowed, so it must stay valid until it is
 * replaced or cleared.
 */
#include "plume/base/Log.h"

#include "plume/base/HostInterface.h"

#include <cstdarg>
#include <cstdio>

namespace plume {

namespace {

constexpr int kLogBufferSize = 500;
HostInterface* installedHost = nullptr;

// The player's channel ends at its host's log: an error as type 1, anything else as type 0.
void writeToHost(const twf::LogLine& line) {
    // The channel is visible to other code, so a line can arrive here without the check in logTo.
    if (installedHost)
        installedHost->log(line.severity >= twf::LogSeverity::Error ? HostInterface::LOG_ERROR
                                                                    : HostInterface::LOG_MESSAGE,
                           line.text);
}

void logTo(twf::LogSeverity severity, const char* format, va_list arguments) {
    if (!installedHost) return;
    char text[kLogBufferSize];
    // Longer text is cut to 499 characters and the terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    twf::log(kPlayerLog, severity, text);
}

} // namespace

const twf::LogChannel kPlayerLog{"plume", &writeToHost};

void setHostInterface(HostInterface* host) {
    installedHost = host;
}

HostInterface* getHostInterface() {
    return installedHost;
}

void logMsg(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logTo(twf::LogSeverity::Warning, format, arguments);
    va_end(arguments);
}

void logError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logTo(twf::LogSeverity::Error, format, arguments);
    va_end(arguments);
}

} // namespace plume
