#include "lumora/core/Printer.h"

#include <cstdarg>

namespace lumora {
namespace os {
namespace {

ILogger* installedLogger = nullptr;

// The engine log's destination: the installed logger, given the hint when the line has one.
void writeToLogger(const twf::LogLine& line) {
    ILogger* logger = installedLogger;
    if (!logger) return;
    const int level = static_cast<int>(line.severity);
    if (line.subject)
        logger->log(line.text, line.subject, level);
    else
        logger->log(line.text, level);
}

// The engine's levels are the entry's severities by number.
twf::LogSeverity severityOf(int level) {
    return static_cast<twf::LogSeverity>(level);
}

} // namespace

const twf::LogChannel kEngineLog{"engine", &writeToLogger};

void Printer::setLogger(ILogger* logger) {
    installedLogger = logger;
}

ILogger* Printer::getLogger() {
    return installedLogger;
}

void Printer::log(const char* text, int level) {
    twf::log(kEngineLog, severityOf(level), text);
}

void Printer::logWithHint(const char* text, const char* hint, int level) {
    twf::log(kEngineLog, severityOf(level), text, hint);
}

void Printer::logf(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    twf::vlogf(kEngineLog, severityOf(level), format, arguments);
    va_end(arguments);
}

void Printer::logWarning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // These warnings go out at the information level, as the engine has always sent them.
    twf::vlogf(kEngineLog, severityOf(ELL_INFORMATION), format, arguments);
    va_end(arguments);
}

void Printer::setLogLevel(int level) {
    if (installedLogger) installedLogger->setLogLevel(level);
}

int Printer::getLogLevel() {
    return installedLogger ? installedLogger->getLogLevel() : ELL_NONE;
}

} // namespace os
} // namespace lumora
