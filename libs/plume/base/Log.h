#pragma once

namespace plume {

// printf-style lines for the host's log (type 0 message, 1 error), cut at 500 bytes; nothing happens
// without a host.
void logMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace plume
