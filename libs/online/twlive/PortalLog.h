#pragma once

#include "twf/log/Log.h"

namespace twlive {

// The community portal's diagnostic lines, on standard output.
template <typename... Args> void logLine(const char* format, Args... arguments) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, format, arguments...);
}

} // namespace twlive
