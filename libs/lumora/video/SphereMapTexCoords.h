#pragma once

#include "lumora/math/Matrix4.h"

#include <cstdint>

namespace lumora {
namespace video {

// Sphere-map (environment) coordinates (s, t) of count vertices: each position (three floats) goes to
// eye space by the modelview, the normal (three floats) by its rotation part, unnormalised; the eye
// direction is reflected about the normal and projected onto the map, t growing downward. Strides are
// in bytes. A reflection of exactly (0, 0, -1) has no place on the map and gives non-finite values.
void generateSphereMapTexCoords(const core::matrix4& modelview, uint32_t count, const void* positions,
                                uint32_t positionStride, const void* normals, uint32_t normalStride,
                                void* output, uint32_t outputStride);

} // namespace video
} // namespace lumora
