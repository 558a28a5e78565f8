#pragma once

#include "twf/log/Log.h"

namespace plume {

// The player's lines pass `twf::log` on this channel, which writes them to the host's log.
extern const twf::LogChannel kPlayerLog; // "plume"

// printf-style lines for the host's log (type 0 message, at warning level; 1 error), cut at 500 bytes;
// nothing happens without a host.
void logMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace plume
