/*
 * Filters the save manager's messages by one shared threshold, puts the level's tag in front and
 * hands them to the framework's log. With a threshold of 2, levels 1 and 2 pass and 4 is dropped;
 * at the initial 0 no named level passes.
 */
#include "online/cloudsave/SaveLog.h"

#include "twf/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace savemanager {
namespace {

// Atomic because the cloud threads log while another thread may set the level.
std::atomic<int> threshold{0};

struct LevelInfo {
    const char* name;
    twf::LogSeverity severity;
};

LevelInfo levelInfo(int level) {
    static const LevelInfo levels[] = {{"FATAL", twf::LogSeverity::Fatal},
                                       {"MAJOR", twf::LogSeverity::Error},
                                       {"MINOR", twf::LogSeverity::Warning},
                                       {"INFO", twf::LogSeverity::Info},
                                       {"VERBOSE", twf::LogSeverity::Trace}};
    // Level 1 is at index 0; a level outside 1 to 5 is treated as VERBOSE.
    return level >= LOG_FATAL && level <= LOG_VERBOSE ? levels[level - 1] : levels[LOG_VERBOSE - 1];
}

} // namespace

void SetLogLevel(int level) {
    threshold = level;
}

void Log(int level, const char* format, ...) {
    if (level > threshold) return;
    const LevelInfo info = levelInfo(level);
    // The level's tag holds no conversions, so it can lead the caller's format.
    const std::string line = std::string("[TWSG_") + info.name + "] " + format + "\n";
    va_list arguments;
    va_start(arguments, format);
    twf::vlogf(twf::kStandardOutput, info.severity, line.c_str(), arguments);
    va_end(arguments);
}

} // namespace savemanager
