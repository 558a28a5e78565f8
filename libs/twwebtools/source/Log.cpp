#include "twwebtools/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace twwt {
namespace {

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
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    std::printf("[TWWT_%s] %s\n", levelName(level), message);
    std::fflush(stdout);
}

} // namespace twwt
