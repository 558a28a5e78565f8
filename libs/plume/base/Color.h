#pragma once

#include <cstdint>

namespace plume {

class Stream;

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    // Each channel c1 + t (c2 - c1), rounded half up.
    void setLerp(const Color& c1, const Color& c2, float t);
    // RGB, with alpha when the tag type is above 22 (the shape tags from DefineShape3 on).
    void read(Stream* in, int tagType);
    void readRGB(Stream* in);
    void readRGBA(Stream* in);
};

} // namespace plume
