#include "plume/base/Log.h"

#include "plume/base/HostInterface.h"

#include <cstdarg>
#include <cstdio>

namespace plume {

namespace {

constexpr int kLogBufferSize = 500;
HostInterface* installedHost = nullptr;

void logTo(int type, const char* format, va_list arguments) {
    if (!installedHost) return;
    char text[kLogBufferSize];
    std::vsnprintf(text, sizeof text, format, arguments);
    installedHost->log(type, text);
}

} // namespace

void setHostInterface(HostInterface* host) {
    installedHost = host;
}

HostInterface* getHostInterface() {
    return installedHost;
}

void logMsg(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logTo(HostInterface::LOG_MESSAGE, format, arguments);
    va_end(arguments);
}

void logError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logTo(HostInterface::LOG_ERROR, format, arguments);
    va_end(arguments);
}

} // namespace plume
