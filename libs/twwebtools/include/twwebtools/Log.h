#pragma once

namespace twwt {

enum LogLevel { LOG_FATAL = 1, LOG_MAJOR = 2, LOG_MINOR = 3, LOG_INFO = 4, LOG_VERBOSE = 5 };

// The web tools' log: a line "[TWWT_<level name>] message" on standard output for every level at or
// below the threshold, which starts at 0 (nothing printed).
void SetLogLevel(int threshold);
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace twwt
