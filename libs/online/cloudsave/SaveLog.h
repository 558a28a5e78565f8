#pragma once

namespace savemanager {

// Levels of the save manager's log: 1 FATAL, 2 MAJOR, 3 MINOR, 4 INFO, 5 VERBOSE.
enum LogLevel { LOG_FATAL = 1, LOG_MAJOR = 2, LOG_MINOR = 3, LOG_INFO = 4, LOG_VERBOSE = 5 };

// Lines at or below the threshold (0 at start) go to standard output as "[TWSG_<LEVEL>] " and the message,
// through the framework's log entry with the level as its severity.
void SetLogLevel(int level);
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace savemanager
