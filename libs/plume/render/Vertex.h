#pragma once

#include "plume/base/Color.h"

#include <cstdint>

namespace plume {

// The one vertex layout of all Flash drawing: texture coordinates, colour bytes, position and the mask
// depth in z.
struct Vertex {
    float u = 0;
    float v = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float x = 0;
    float y = 0;
    float z = 0;
};

static_assert(sizeof(Vertex) == 24, "the vertex streams read 24-byte vertices");

// Colours travel packed with red in the low byte.
inline uint32_t packColor(const Color& c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

inline Color unpackColor(uint32_t c) {
    Color out;
    out.r = uint8_t(c);
    out.g = uint8_t(c >> 8);
    out.b = uint8_t(c >> 16);
    out.a = uint8_t(c >> 24);
    return out;
}

inline void setVertexColor(uint32_t c, Vertex& v) {
    v.r = uint8_t(c);
    v.g = uint8_t(c >> 8);
    v.b = uint8_t(c >> 16);
    v.a = uint8_t(c >> 24);
}

} // namespace plume
