/*
 * Gives time in seconds as a double, from the monotonic clock or an installed source, and suspends
 * threads for whole milliseconds.
 */
#include "zel/core/ZelTime.h"

#include <atomic>
#include <ctime>
#include <unistd.h>

namespace zel {
namespace {

constexpr double kNanosecond = 1e-9;
constexpr int kMicrosecondsPerMillisecond = 1000;

std::atomic<TimeSource> g_source{nullptr};

} // namespace

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * kNanosecond;
}

void SetTimeSource(TimeSource source) {
    g_source.store(source);
}

double CurrentTime() {
    // A single load keeps the null test and the call on the same pointer, even if another thread
    // swaps the source between them.
    const TimeSource source = g_source.load();
    return source ? source() : MonotonicSeconds();
}

void SleepMilliseconds(int milliseconds) {
    usleep(milliseconds > 0 ? static_cast<useconds_t>(milliseconds) * kMicrosecondsPerMillisecond : 1);
}

} // namespace zel
