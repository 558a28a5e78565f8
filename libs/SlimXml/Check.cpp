/*
 * Logs a failed condition with its file and line as fatal, then aborts the process.
 */
#include "SlimXml/Check.h"
#include "twf/log/Log.h"

#include <cstdlib>

namespace slim {

void checkFailed(const char* file, int line, const char* condition) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Fatal, "%s(%d): assertion failed: %s\n", file, line,
              condition);
    std::abort();
}

} // namespace slim
