#pragma once

// What the kernel says of a thread of this process: for tests that wait until a thread blocks in a
// wait, or has ended, rather than for a while.
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline pid_t CurrentThreadId() {
    return pid_t(syscall(SYS_gettid));
}

// The thread's state letter in /proc ('S' for a sleep in a wait, 'R' running), or 0 once it has ended.
inline char ThreadStateOf(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The state follows the name, which is in parentheses and may hold any character.
    const size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() ? text[nameEnd + 2] : 0;
}

// The thread has ended: gone, or on its way out (a dead task the kernel has not released yet).
inline bool HasEnded(pid_t thread) {
    const char state = ThreadStateOf(thread);
    return state == 0 || state == 'Z' || state == 'X';
}

// The thread sleeps in the kernel: blocked on a lock, a condition or a wait for input.
inline bool IsAsleep(pid_t thread) {
    return ThreadStateOf(thread) == 'S';
}

// The thread is inside a sleep for a time (nanosleep, clock_nanosleep), not another wait.
inline bool IsInTimedSleep(pid_t thread) {
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return bool(call >> number) && (number == SYS_nanosleep || number == SYS_clock_nanosleep);
}

} // namespace testsupport
