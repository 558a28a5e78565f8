#pragma once

#include <cstdint>

namespace platform {

// How the device is held: 0 unknown, 1 portrait, 2 upside down, 3 landscape left, 4 landscape right,
// 5 face up, 6 face down. A desktop never turns by itself; tests turn it, which posts
// kDeviceOrientationDidChange.
int32_t deviceOrientation();
void turnDevice(int32_t orientation);

} // namespace platform
