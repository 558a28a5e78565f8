#include "lumora/core/Printer.h"

namespace lumora {
namespace os {
namespace {

ILogger* installedLogger = nullptr;

} // namespace

void Printer::setLogger(ILogger* logger) {
    installedLogger = logger;
}

ILogger* Printer::getLogger() {
    return installedLogger;
}

void Printer::log(const char* text, int level) {
    if (installedLogger) installedLogger->log(text, level);
}

void Printer::logWithHint(const char* text, const char* hint, int level) {
    if (installedLogger) installedLogger->log(text, hint, level);
}

void Printer::logf(int level, const char* format, ...) {
    if (!installedLogger) return;
    va_list arguments;
    va_start(arguments, format);
    installedLogger->logf(level, format, arguments);
    va_end(arguments);
}

void Printer::logWarning(const char* format, ...) {
    if (!installedLogger) return;
    va_list arguments;
    va_start(arguments, format);
    // These warnings go out at the information level, as the engine has always sent them.
    installedLogger->logf(ELL_INFORMATION, format, arguments);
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
