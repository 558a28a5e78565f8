// Values the parts of render_handler_lumora draw with: full alpha, texture wrap modes and the two
// triangles of a quad.
#pragma once

#include <cstdint>

namespace plume {

constexpr uint8_t kOpaque = 255;
constexpr uint32_t kWrapRepeat = 0;
constexpr uint32_t kWrapClamp = 1;
constexpr uint32_t kWrapClampToEdge = 2;
constexpr uint32_t kWrapAxes = 3;
constexpr int kQuadIndexCount = 6;
const uint16_t kQuadIndices[kQuadIndexCount] = {0, 1, 2, 1, 2, 3};

} // namespace plume
