/*
 * Filters messages by level and passes them to the framework's log with a level tag. A message
 * above the threshold returns before any formatting.
 */
#include "twwebtools/Log.h"

#include "twf/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace twwt {
namespace {

// At the initial 0 every message of level 1 or higher is dropped until SetLogLevel raises it.
std::atomic<int> threshold{0};

const char* levelName(int level) {
    static const char* const names[] = {"", "FATAL", "MAJOR", "MINOR", "INFO", "VERBOSE"};
    return level >= 0 && level <= LOG_VERBOSE ? names[level] : "VERBOSE";
}

} // namespace

void SetLogLevel(int level) {
    threshold = level;
}

void Log(int level, const char* format, ...) {
    if (level > threshold) return;
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 characters and still terminated.
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    const twf::LogSeverity severity = level <= LOG_MAJOR   ? twf::LogSeverity::Error
                                      : level == LOG_MINOR ? twf::LogSeverity::Warning
                                                           : twf::LogSeverity::Info;
    // The text goes in as an argument, so a '%' in it isn't read as a format again.
    twf::logf(twf::kStandardOutput, severity, "[TWWT_%s] %s\n", levelName(level), message);
}

} // namespace twwt
