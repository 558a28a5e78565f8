#pragma once

#include "lumora/math/Matrix4.h"

namespace lumora {
namespace core {

// The affine product of two matrices that keep their translation in elements 12 to 14: a row vector
// transformed by the result equals the vector transformed by b, then by a. The fourth columns of the
// inputs are ignored; the result's is (0, 0, 0, 1).
inline void rowMatrixProduct34(matrix4& out, const matrix4& a, const matrix4& b) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out[4 * r + c] = b[4 * r] * a[c] + b[4 * r + 1] * a[4 + c] + b[4 * r + 2] * a[8 + c];
        out[4 * r + 3] = 0.0f;
    }
    for (int c = 0; c < 3; ++c)
        out[12 + c] = a[12 + c] + b[12] * a[c] + b[13] * a[4 + c] + b[14] * a[8 + c];
    out[15] = 1.0f;
}

} // namespace core
} // namespace lumora
