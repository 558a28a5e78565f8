#pragma once

// The game's checks. A check is for a failure that is unexpected but survivable: it logs one error
// line naming the condition and its place, then the function returns (GAME_CHECK_OR returns `result`).
// Where absence is normal flow a plain `if` stays. An assertion is for an invariant: while assertions
// are on (debug builds, or FABLEMOOR_ASSERTIONS set to "1", as the tests run) a broken one logs a fatal
// line and aborts; otherwise its condition is not evaluated.
//   GAME_CHECK(requirement);
//   GAME_CHECK_OR(requirement, nullptr);
//   GAME_ASSERT(slot >= 0 && slot < kChainCount);

#define GAME_CHECK_OR(condition, result)                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            core::LogFailedCheck(#condition, __FILE__, __LINE__);                                            \
            return result;                                                                                   \
        }                                                                                                    \
    } while (false)

#define GAME_CHECK(condition) GAME_CHECK_OR(condition, )

#define GAME_ASSERT(invariant)                                                                               \
    do {                                                                                                     \
        if (core::AssertionsOn() && !(invariant)) core::FailAssertion(#invariant, __FILE__, __LINE__);       \
    } while (false)

namespace core {

// "Check failed: <condition> (<file>:<line>)" on standard error, the file's path from the game's src/
// (a file outside it keeps its whole path).
void LogFailedCheck(const char* condition, const char* file, int line);
// "Assertion failed: ..." the same way, as a fatal line, then the process aborts.
[[noreturn]] void FailAssertion(const char* invariant, const char* file, int line);
bool AssertionsOn();

} // namespace core
