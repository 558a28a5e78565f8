#pragma once

#include "lumora/core/ILogger.h"
#include "twf/log/Log.h"

namespace core {

// The game's log is its standard error. The libraries that leave the destination of their lines to
// their host (the engine's installed logger, the Flash player's host) have their warnings and errors
// written there, each with its subject when it has one; their lines passed `twf::log` on their own
// channel before they come here.
void WriteLibraryLine(twf::LogSeverity severity, const char* text, const char* subject = nullptr);

// While it lives the engine logs nothing: for look-ups where not finding is an answer, not a fault.
class QuietEngineLog {
public:
    QuietEngineLog();
    ~QuietEngineLog();
    QuietEngineLog(const QuietEngineLog&) = delete;
    QuietEngineLog& operator=(const QuietEngineLog&) = delete;

private:
    int level_;
};

// The engine's logger in the game: the lines at its level (warnings at first) or above go to the
// game's log.
class EngineLogger : public lumora::ILogger {
public:
    int getLogLevel() const override { return level_; }
    void setLogLevel(int level) override { level_ = level; }
    void log(const char* text, int level) override { log(text, nullptr, level); }
    void log(const char* text, const char* hint, int level) override;

private:
    int level_ = lumora::ELL_WARNING;
};

} // namespace core
