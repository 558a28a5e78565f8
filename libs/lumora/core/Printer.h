#pragma once

#include "lumora/core/ILogger.h"

namespace lumora {
namespace os {

// The engine's one log entry point. Every function forwards to the installed logger and does nothing
// when none is installed (the program installs none).
class Printer {
public:
    // The pointer is not counted: whoever installs a logger keeps it alive until it is uninstalled.
    static void setLogger(ILogger* logger);
    static ILogger* getLogger();

    static void log(const char* text, int level);
    static void logWithHint(const char* text, const char* hint, int level);
    static void logf(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static void setLogLevel(int level);
    static int getLogLevel(); // ELL_NONE without a logger
};

} // namespace os
} // namespace lumora
