#pragma once

#include "lumora/core/ILogger.h"
#include "twf/log/Log.h"

namespace lumora {
namespace os {

// The engine log's channel of the framework's log entry: it hands each line to the installed logger
// and drops it when none is installed (the program installs none).
extern const twf::LogChannel kEngineLog; // "engine"

// The engine's one log entry point. Every line goes through the framework's log entry on the engine
// log's channel, with the engine's level as its severity.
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
