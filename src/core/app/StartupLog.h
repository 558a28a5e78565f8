#pragma once

namespace core {

// One time-stamped start-up line on standard output, "hh:mm:ss.mmm message", counted from the first.
void LogStartup(const char* message);

} // namespace core
