/*
 * Writes start-up messages stamped with the time since the first one, whose moment is kept in a
 * shared atomic.
 */
#include "core/app/StartupLog.h"

#include "twf/log/Log.h"
#include "twf/thread/Time.h"

#include <atomic>
#include <cstdio>

namespace core {
namespace {

std::atomic<int64_t> baseTime{-1};

} // namespace

std::string FormatStartupLine(int32_t ms, const char* message) {
    char stamp[32];
    // 3725042 ms gives 01:02:05.042.
    std::snprintf(stamp, sizeof(stamp), "%02i:%02i:%02i.%03i ", ms / 3600000, (ms / 60000) % 60,
                  (ms / 1000) % 60, ms % 1000);
    return std::string(stamp) + message;
}

void LogStartup(const char* message) {
    if (!message) return;
    const int64_t now = twf::getMilliseconds();
    int64_t expected = -1;
    // Only the first caller replaces -1; later or racing callers fail the exchange and read the
    // stored base.
    baseTime.compare_exchange_strong(expected, now);
    const auto ms = static_cast<int32_t>(now - baseTime.load());
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", FormatStartupLine(ms, message).c_str());
}

} // namespace core
