#include "core/log/Check.h"

#include "twf/log/Log.h"

#include <cstdlib>
#include <cstring>

namespace core {
namespace {

constexpr char kAssertionsSetting[] = "FABLEMOOR_ASSERTIONS";
constexpr char kSourceRoot[] = "/src/";

// The path from src/, or the path as it is when it names no such folder.
const char* sourcePath(const char* file) {
    const char* from = file;
    for (const char* found = std::strstr(file, kSourceRoot); found;
         found = std::strstr(found + 1, kSourceRoot))
        from = found + std::strlen(kSourceRoot);
    return from;
}

void logFailure(twf::LogSeverity severity, const char* what, const char* condition, const char* file,
                int line) {
    twf::logf(twf::kStandardError, severity, "%s failed: %s (%s:%d)\n", what, condition, sourcePath(file),
              line);
}

} // namespace

void LogFailedCheck(const char* condition, const char* file, int line) {
    logFailure(twf::LogSeverity::Error, "Check", condition, file, line);
}

void FailAssertion(const char* invariant, const char* file, int line) {
    logFailure(twf::LogSeverity::Fatal, "Assertion", invariant, file, line);
    std::abort();
}

bool AssertionsOn() {
#ifdef NDEBUG
    const char* value = std::getenv(kAssertionsSetting);
    return value && std::strcmp(value, "1") == 0;
#else
    return true;
#endif
}

} // namespace core
