/*
 * Reads the monotonic clock in milliseconds unless a replacement function is set.
 */
#include "engine/gameLoader/DownloadClock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<uint64_t (*)()> clockOverride{nullptr};

} // namespace

uint64_t GetDownloadClockMs() {
    // One load serves both the test and the call, so a concurrent reset cannot leave a null call.
    if (uint64_t(*clock)() = clockOverride.load()) return clock();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void SetDownloadClock(uint64_t (*clock)()) {
    clockOverride = clock;
}
