#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// What the driver counts during a frame.
enum E_FRAME_COUNTER : uint32_t {
    EFC_PRIMITIVES = 0,
    EFC_3D_DRAW_CALLS = 1,
    EFC_2D_DRAW_CALLS = 2,
    EFC_TEXTURE_BINDS = 3,
};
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
