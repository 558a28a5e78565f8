#include "core/log/Check.h"

#include "twf/log/Log.h"

#include <cstdlib>
#include <cstring>

namespace core {
namespace {

constexpr char kAssertionsSetting[] = "FABLEMOOR_ASSERTIONS";
// The game's own src/ folder as the build names it, whole or from the build folder: a checkout may lie
// under another folder named src.
constexpr const char* kSourceRoots[] = {GAME_SOURCE_ROOT, GAME_SOURCE_ROOT_FROM_BUILD};

// The path from the game's src/, or the path as it is when it lies outside.
const char* sourcePath(const char* file) {
    for (const char* root : kSourceRoots) {
        const size_t length = std::strlen(root);
        if (std::strncmp(file, root, length) == 0) return file + length;
    }
    return file;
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
