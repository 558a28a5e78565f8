#pragma once

namespace zel {

// Seconds of the monotonic clock, or of the source a test installs (null restores the clock).
using TimeSource = double (*)();
double MonotonicSeconds();
void SetTimeSource(TimeSource source);
double CurrentTime();

// Suspends the calling thread; 0 sleeps a microsecond.
void SleepMilliseconds(int milliseconds);

} // namespace zel
