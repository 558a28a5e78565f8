#pragma once

namespace plume {

struct Matrix;
struct Quaternion;

// A 4x4 matrix for the renderer, stored row by row; the translation is the fourth column.
struct Transform {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    Transform() = default;
    // Rows 1 and 2 from the 2D matrix: (a, b, 0, tx) and (c, d, 0, ty).
    explicit Transform(const Matrix& matrix);

    // this = this x other.
    void concatenate(const Transform& other);
    void translate(float x, float y, float z);
    void rotate(const Quaternion& rotation);
    // The inverse from cofactors; the determinant is not checked.
    void invert();
};

} // namespace plume
