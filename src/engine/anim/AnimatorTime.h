#pragma once

#include <cstdint>

constexpr float kMillisecondsPerSecond = 1000.0f;

// The engine's frame step, in milliseconds, as the seconds the motion laws use.
inline float ToSeconds(uint32_t timeMs) {
    return static_cast<float>(timeMs) / kMillisecondsPerSecond;
}
