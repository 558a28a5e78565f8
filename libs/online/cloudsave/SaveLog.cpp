#include "online/cloudsave/SaveLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace savemanager {
namespace {

std::atomic<int> threshold{0};

const char* levelName(int level) {
    static const char* const names[] = {"FATAL", "MAJOR", "MINOR", "INFO", "VERBOSE"};
    return level >= LOG_FATAL && level <= LOG_VERBOSE ? names[level - 1] : "VERBOSE";
}

} // namespace

void SetLogLevel(int level) {
    threshold = level;
}

void Log(int level, const char* format, ...) {
    if (level > threshold) return;
    std::printf("[TWSG_%s] ", levelName(level));
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
}

} // namespace savemanager
