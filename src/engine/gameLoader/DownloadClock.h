#pragma once

#include <cstdint>

// The milliseconds the download machines measure stalls with: a monotonic clock, or the tests' own.
uint64_t GetDownloadClockMs();
// Null restores the monotonic clock.
void SetDownloadClock(uint64_t (*clock)());
