/*
 * Passes library log lines of warning severity or above to standard error and to the severity
 * file, with one class feeding it the engine's lines and another silencing the engine for a scope.
 */
#include "core/log/GameLog.h"

#include "core/log/SeverityFile.h"

#include "lumora/core/Printer.h"

#include <cstring>
#include <string>

namespace core {

void WriteLibraryLine(twf::LogSeverity severity, const char* text, const char* subject) {
    if (!text || severity < twf::LogSeverity::Warning) return;
    std::string line = text;
    if (subject && *subject) line += std::string(": ") + subject;
    if (line.empty() || line.back() != '\n') line += '\n';
    const twf::LogLine written{twf::kStandardError, severity, line.c_str(), subject};
    RecordSeverity(written);
    twf::kStandardError.write(written);
}

QuietEngineLog::QuietEngineLog() : level_(lumora::os::Printer::getLogLevel()) {
    lumora::os::Printer::setLogLevel(lumora::ELL_NONE);
}

// Puts back the level found at construction, so nested guards must end in reverse order.
QuietEngineLog::~QuietEngineLog() {
    lumora::os::Printer::setLogLevel(level_);
}

void EngineLogger::log(const char* text, const char* hint, int level) {
    if (level < level_ || level >= lumora::ELL_NONE) return;
    WriteLibraryLine(static_cast<twf::LogSeverity>(level), text, hint);
}

} // namespace core
