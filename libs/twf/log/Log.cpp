#include "twf/log/Log.h"

#include "platform/device/Device.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace twf {
namespace {

// Most lines fit; longer ones are formatted again into a buffer of their size.
constexpr size_t kLineBuffer = 1024;

std::atomic<LogListener*> listener{nullptr};
std::mutex listenerMutex; // held while a listener runs, so that it is never removed under it

void writeToStandardOutput(const LogLine& line) {
    std::fputs(line.text, stdout);
}

void writeToStandardError(const LogLine& line) {
    std::fputs(line.text, stderr);
}

// The platform layer below reports through its system log; its lines join the others here.
void writePlatformLine(const char* text) {
    log(kStandardError, LogSeverity::Info, text);
}

[[maybe_unused]] const bool platformLogRouted = (platform::setLogWriter(&writePlatformLine), true);

} // namespace

const LogChannel kStandardOutput{"stdout", &writeToStandardOutput};
const LogChannel kStandardError{"stderr", &writeToStandardError};

void log(const LogChannel& channel, LogSeverity severity, const char* text, const char* subject) {
    if (!text) return;
    const LogLine line{channel, severity, text, subject};
    if (listener.load()) {
        std::lock_guard<std::mutex> hold(listenerMutex);
        if (LogListener* current = listener.load()) current->onLogLine(line);
    }
    channel.write(line);
}

void logf(const LogChannel& channel, LogSeverity severity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vlogf(channel, severity, format, arguments);
    va_end(arguments);
}

void vlogf(const LogChannel& channel, LogSeverity severity, const char* format, va_list arguments) {
    char text[kLineBuffer];
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof(text), format, arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(length) < sizeof(text)) {
        va_end(again);
        log(channel, severity, text);
        return;
    }
    std::string longText(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&longText[0], longText.size(), format, again);
    va_end(again);
    log(channel, severity, longText.c_str());
}

LogListener* setLogListener(LogListener* newListener) {
    std::lock_guard<std::mutex> hold(listenerMutex);
    return listener.exchange(newListener);
}

} // namespace twf
