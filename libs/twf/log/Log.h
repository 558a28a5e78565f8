#pragma once

#include <cstdarg>

namespace twf {

// How serious a line is. The numbers are the engine's log levels; Fatal is for lines that end the
// program.
enum class LogSeverity : int { Trace = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

struct LogChannel;

// One line on its way out. The text is as written, its line feed included where it has one.
struct LogLine {
    const LogChannel& channel;
    LogSeverity severity;
    const char* text;
    const char* subject; // the file or item concerned, or null
};

// Where lines go. Each channel writes (or drops) a line as its destination wants: standard output,
// standard error, the console while its switch is on, the engine's installed logger, ...
struct LogChannel {
    const char* name;
    void (*write)(const LogLine& line);
};

extern const LogChannel kStandardOutput; // "stdout"
extern const LogChannel kStandardError;  // "stderr", the system log

// The one entry every log line of the program passes: the listener, when one is installed, sees the
// line, then its channel writes it.
void log(const LogChannel& channel, LogSeverity severity, const char* text, const char* subject = nullptr);
void logf(const LogChannel& channel, LogSeverity severity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Formats as the C library does (in the "C" locale), never cutting the text.
void vlogf(const LogChannel& channel, LogSeverity severity, const char* format, va_list arguments);

// Logs the line and answers `result`, so that a check on damaged data keeps its message with it:
//   if (count > kMaxCount) return twf::logAndReturn(false, channel, LogSeverity::Error, "Bad count");
template <typename Result>
Result logAndReturn(Result result, const LogChannel& channel, LogSeverity severity, const char* text,
                    const char* subject = nullptr) {
    log(channel, severity, text, subject);
    return result;
}

// Sees every line before its channel does (tests install one). It must not log itself.
class LogListener {
public:
    virtual ~LogListener() = default;
    virtual void onLogLine(const LogLine& line) = 0;
};

// Installs the listener (null removes it) and answers the one it replaces.
LogListener* setLogListener(LogListener* listener);

} // namespace twf
