/*
 * Builds, inverts, blends and applies affine matrices, with the linear part applied before the
 * translation throughout. Computed terms pass through the finite helpers, and mapped points get
 * the same from the Point constructor.
 */
#include "plume/base/Matrix.h"

#include "plume/base/Finite.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"

#include <algorithm>
#include <cmath>

namespace plume {

// Scales first, then rotates: xScale 2 with a quarter turn sends (1, 0) to about (0, 2). The
// translation is left as it was.
void Matrix::setScaleRotation(float xScale, float yScale, float angle) {
    const float cosine = std::cos(angle), sine = std::sin(angle);
    a = finite(xScale * cosine);
    b = finite(-yScale * sine);
    c = finite(xScale * sine);
    d = finite(yScale * cosine);
}

// Takes the direction of the mapped x axis, so a negative x scale reads as a half turn.
float Matrix::getRotation() const {
    return std::atan2(c, a);
}

void Matrix::setInverse(const Matrix& m) {
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        // Saved before the reset, since m may be this matrix and would lose its translation.
        const float x = m.tx, y = m.ty;
        *this = Matrix();
        tx = finite(-x);
        ty = finite(-y);
        return;
    }
    const float k = 1 / det;
    const Matrix source = m; // m may be this
    a = finite(source.d * k);
    d = finite(source.a * k);
    b = finite(-source.b * k);
    c = finite(-source.c * k);
    // Uses the inverted terms just stored with the old translation: a scale of 2 with tx 6 gives a
    // = 0.5 and tx = -3.
    tx = finite(-(a * source.tx + b * source.ty));
    ty = finite(-(c * source.tx + d * source.ty));
}

Point Matrix::transform(const Point& p) const {
    return Point(a * p.x + b * p.y + tx, c * p.x + d * p.y + ty);
}

void Matrix::transformRect(Rect* rect) const {
    // Under rotation or a flip any corner can become an extreme, so all four are mapped before the
    // rectangle is overwritten.
    const Point corners[] = {
        transform(Point(rect->xMin, rect->yMin)), transform(Point(rect->xMax, rect->yMin)),
        transform(Point(rect->xMin, rect->yMax)), transform(Point(rect->xMax, rect->yMax))};
    rect->xMin = rect->xMax = corners[0].x;
    rect->yMin = rect->yMax = corners[0].y;
    for (const Point& p : corners) {
        rect->xMin = std::min(rect->xMin, p.x);
        rect->xMax = std::max(rect->xMax, p.x);
        rect->yMin = std::min(rect->yMin, p.y);
        rect->yMax = std::max(rect->yMax, p.y);
    }
}

// Each term depends only on its own counterparts, so m1 or m2 may be this matrix.
void Matrix::setLerp(const Matrix& m1, const Matrix& m2, float t) {
    a = finiteLerp(m1.a, m2.a, t);
    b = finiteLerp(m1.b, m2.b, t);
    tx = finiteLerp(m1.tx, m2.tx, t);
    c = finiteLerp(m1.c, m2.c, t);
    d = finiteLerp(m1.d, m2.d, t);
    ty = finiteLerp(m1.ty, m2.ty, t);
}

Matrix multiply(const Matrix& m1, const Matrix& m2) {
    Matrix m;
    m.a = finite(m1.a * m2.a + m1.b * m2.c);
    m.b = finite(m1.a * m2.b + m1.b * m2.d);
    // m2's translation goes through m1's linear part: a scale of 2 after a shift of 3 gives tx =
    // 6.
    m.tx = finite(m1.a * m2.tx + m1.b * m2.ty + m1.tx);
    m.c = finite(m1.c * m2.a + m1.d * m2.c);
    m.d = finite(m1.c * m2.b + m1.d * m2.d);
    m.ty = finite(m1.c * m2.tx + m1.d * m2.ty + m1.ty);
    return m;
}

} // namespace plume
