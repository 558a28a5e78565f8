#pragma once

#include "lumora/math/Matrix4.h"

#include <cstdint>

namespace lumora {
namespace video {

struct SDecodeRecord;

// The matrices the fixed-function driver pushes or loads instead of touching vertex data.
namespace fixedgl {

// The texture matrix that turns a normal into sphere-map coordinates on the hardware ("Simple Sphere
// Map"): s = 0.5 + 0.5 (R n)x, t = 0.5 - 0.5 (R n)y with R the rotation part of the modelview.
core::matrix4 makeSphereMapTextureMatrix(const core::matrix4& modelview);

// The matrix that brings integer normals of the value type to [-1, 1]: (2 v + 1) / 255 for bytes,
// (2 v + 1) / 65535 for other integer types; the identity for floats.
core::matrix4 makeNormalDecodeMatrix(uint32_t valueType);

// Quantized values to their real ones: the record's scale on the diagonal, its offset as translation.
core::matrix4 makeDecodeMatrix(const SDecodeRecord& record);

// A "Texture Matrix" parameter as the fixed pipeline loads it: the 2D part of the stored matrix
// (identity when null), (m0, m1, 0, 0, m4, m5, 0, 0, 0, 0, 1, 0, m8, m9, 0, 1).
core::matrix4 makeTextureCoordinateMatrix(const core::matrix4* stored);

} // namespace fixedgl
} // namespace video
} // namespace lumora
