#pragma once

#include "twf/log/Log.h"

namespace twlive {

// The community portal's diagnostic lines, on standard output.
template <typename... Args> void logLine(const char* format, Args... arguments) {
    // A line without arguments goes out as it stands, so a '%' in it is never read as a format.
    if constexpr (sizeof...(Args) == 0)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s", format);
    else
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, format, arguments...);
}

} // namespace twlive
