#pragma once

namespace plume {

struct Point;
struct Rect;
class Stream;

// A 2x3 affine matrix: x' = a x + b y + tx, y' = c x + d y + ty.
struct Matrix {
    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

    void setScaleRotation(float xScale, float yScale, float angle);
    // Radians.
    float getRotation() const;
    // This becomes the inverse of m; a singular m gives the identity with the translation negated.
    void setInverse(const Matrix& m);
    Point transform(const Point& p) const;
    // The bounding rectangle of the rectangle's four corners mapped through the matrix.
    void transformRect(Rect* rect) const;
    void setLerp(const Matrix& m1, const Matrix& m2, float t);
    // The SWF MATRIX record; the translation in pixels.
    void read(Stream* in);
};

// m1 * m2 as affine maps: m2 first; every term kept finite.
Matrix multiply(const Matrix& m1, const Matrix& m2);

} // namespace plume
