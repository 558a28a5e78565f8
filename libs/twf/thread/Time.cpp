#include "twf/thread/Time.h"

#include <ctime>

namespace twf {
namespace {

// Nanosecond ticks; the tick rate is fixed, so no timebase needs computing.
double ticksInSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int64_t getMicroseconds() {
    return static_cast<int64_t>(ticksInSeconds() * 1000.0 * 1000.0);
}

int64_t getMilliseconds() {
    return static_cast<int64_t>(ticksInSeconds() * 1000.0);
}

} // namespace twf
