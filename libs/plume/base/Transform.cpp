/*
 * Builds and combines 4x4 matrices that act on column vectors. New operations are multiplied on
 * the right, so a translation or rotation takes effect in the local space, before the transform
 * already held. Results of products, translations and inversions pass through finite() before they
 * are stored.
 */
#include "plume/base/Transform.h"

#include "plume/base/Finite.h"
#include "plume/base/Matrix.h"
#include "plume/base/Quaternion.h"

#include <cmath>

namespace plume {

namespace {

constexpr int kSize = 4;
constexpr float kMinimumSquaredLength = 0.00001f;

// The determinant of the 3x3 matrix left when row `row` and column `column` are struck out.
float minor(const float m[kSize][kSize], int row, int column) {
    float s[3][3];
    // i and j advance just for the rows and columns kept: with row 1 struck out, rows 0, 2 and 3
    // land in 0, 1 and 2.
    for (int r = 0, i = 0; r < kSize; ++r) {
        if (r == row) continue;
        for (int c = 0, j = 0; c < kSize; ++c)
            if (c != column) s[i][j++] = m[r][c];
        ++i;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

} // namespace

Transform::Transform(const Matrix& matrix) {
    // The entries not set here, among them the whole third and fourth rows, keep their identity
    // values.
    m[0][0] = matrix.a;
    m[0][1] = matrix.b;
    m[0][3] = matrix.tx;
    m[1][0] = matrix.c;
    m[1][1] = matrix.d;
    m[1][3] = matrix.ty;
}

void Transform::concatenate(const Transform& other) {
    // Built apart, because each sum still needs the old entries of m.
    float product[kSize][kSize];
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            float sum = 0;
            for (int k = 0; k < kSize; ++k)
                sum += m[r][k] * other.m[k][c];
            product[r][c] = finite(sum);
        }
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            m[r][c] = product[r][c];
}

void Transform::translate(float x, float y, float z) {
    // Equals concatenating a translation matrix, which changes the fourth column alone: row (2, 0,
    // 0, 5) with x = 3 gives 5 + 3 * 2 = 11.
    for (auto& row : m)
        row[3] = finite(row[3] + x * row[0] + y * row[1] + z * row[2]);
}

void Transform::rotate(const Quaternion& rotation) {
    float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float squared = x * x + y * y + z * z + w * w;
    // The formulas below hold for a unit quaternion, so it is scaled to length 1. One too close to
    // zero has no usable direction and counts as no rotation.
    if (squared > kMinimumSquaredLength) {
        const float scale = 1 / std::sqrt(squared);
        x *= scale, y *= scale, z *= scale, w *= scale;
    } else {
        x = y = z = 0, w = 1;
    }
    Transform r;
    // A quarter turn about z has z = w = 0.7071, giving 0 here, -1 to the right and 1 below.
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    concatenate(r);
}

void Transform::invert() {
    float determinant = 0;
    // Expansion along the first row, with the signs +, -, +, -.
    for (int c = 0; c < kSize; ++c)
        determinant += ((c % 2) ? -1.0f : 1.0f) * m[0][c] * minor(m, 0, c);
    // Kept apart until complete, since minor() reads the original entries throughout.
    float inverse[kSize][kSize];
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) // the adjugate is the transposed cofactor matrix
            inverse[c][r] = finite(((r + c) % 2 ? -1.0f : 1.0f) * minor(m, r, c) / determinant);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            m[r][c] = inverse[r][c];
}

} // namespace plume
