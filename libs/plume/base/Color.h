#pragma once

#include <cstdint>

namespace plume {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    // Each channel c1 + t (c2 - c1), rounded half up.
    void setLerp(const Color& c1, const Color& c2, float t);
};

} // namespace plume
