#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// What the driver counts during a frame; the first counter is the number of primitives drawn.
constexpr uint32_t kFrameCounterCount = 4;

// The frame rates of one screen, measured over windows of at least kWindowMilliseconds.
struct SFrameStatistics {
    static constexpr uint64_t kWindowMilliseconds = 1500;
    static constexpr uint32_t kInitialFramesPerSecond = 60;

    uint64_t WindowStart = 0;
    uint32_t FramesPerSecond = kInitialFramesPerSecond;
    uint32_t LastPrimitives = 0;
    uint32_t WindowFrames = 0;
    uint32_t WindowPrimitives = 0;
    uint32_t PrimitivesPerSecond = 0;
    uint32_t TotalPrimitives = 0; // since start, never reset
    uint32_t LastCounters[kFrameCounterCount - 1] = {};

    // Adds a frame that ended at nowMs with its counters; a window that lasted long enough gives the
    // rates (rounded up) and a new window starts.
    void update(uint64_t nowMs, const uint32_t (&counters)[kFrameCounterCount]);
};

} // namespace video
} // namespace lumora
