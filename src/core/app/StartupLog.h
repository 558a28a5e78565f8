#pragma once

#include <cstdint>
#include <string>

namespace core {

// One time-stamped start-up line on standard output, "hh:mm:ss.mmm message", counted from the first.
void LogStartup(const char* message);

// The line for a message `ms` milliseconds after the first one, without its line feed.
std::string FormatStartupLine(int32_t ms, const char* message);

} // namespace core
