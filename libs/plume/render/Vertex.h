#pragma once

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

} // namespace plume
