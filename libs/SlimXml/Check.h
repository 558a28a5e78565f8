#pragma once

namespace slim {

// Stops the program with the file, the line and the condition; these guard callers' contracts and
// the structure's own invariants, so they stay on in release builds.
[[noreturn]] void checkFailed(const char* file, int line, const char* condition);

} // namespace slim

// `text` is the condition as the message names it.
#define SLIM_CHECK(condition, text)                                                                          \
    do {                                                                                                     \
        if (!(condition)) ::slim::checkFailed(__FILE__, __LINE__, text);                                     \
    } while (0)
