/*
 * Sums frames and primitives over a window of time and turns them into per-second rates when it
 * closes.
 */
#include "lumora/video/FrameStatistics.h"

namespace lumora {
namespace video {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

// Needs a non-zero elapsed time, which update()'s window test ensures. 90 frames in 1501 ms give
// (90000 + 1500) / 1501 = 60.
uint32_t perSecondRoundedUp(uint64_t count, uint64_t elapsedMs) {
    return static_cast<uint32_t>((count * kMillisecondsPerSecond + elapsedMs - 1) / elapsedMs);
}

} // namespace

void SFrameStatistics::update(uint64_t nowMs, const uint32_t (&counters)[kFrameCounterCount]) {
    LastPrimitives = counters[0];
    for (uint32_t i = 1; i < kFrameCounterCount; ++i)
        LastCounters[i - 1] = counters[i];
    ++WindowFrames;
    WindowPrimitives += counters[0];
    TotalPrimitives += counters[0];
    // A clock that went back counts as zero, so the subtraction cannot wrap.
    const uint64_t elapsed = nowMs >= WindowStart ? nowMs - WindowStart : 0;
    if (elapsed < kWindowMilliseconds) return;
    FramesPerSecond = perSecondRoundedUp(WindowFrames, elapsed);
    PrimitivesPerSecond = perSecondRoundedUp(WindowPrimitives, elapsed);
    WindowFrames = 0;
    WindowPrimitives = 0;
    WindowStart = nowMs;
}

} // namespace video
} // namespace lumora
