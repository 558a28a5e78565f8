/*
 * Gives a pair of coordinates value-style arithmetic: the binary operators return new vectors, and
 * the compound ones assign that result back. Results stay in T, so with int a quotient or a length
 * loses its fraction.
 */
#pragma once

#include "lumora/math/MathUtil.h"

namespace lumora {
namespace core {

template <class T> class vector2d {
public:
    constexpr vector2d() : X(0), Y(0) {}
    constexpr vector2d(T x, T y) : X(x), Y(y) {}

    vector2d operator-() const { return vector2d(-X, -Y); }
    vector2d operator+(const vector2d& o) const { return vector2d(X + o.X, Y + o.Y); }
    vector2d operator-(const vector2d& o) const { return vector2d(X - o.X, Y - o.Y); }
    vector2d operator*(T s) const { return vector2d(X * s, Y * s); }
    vector2d operator/(T s) const { return vector2d(X / s, Y / s); }
    vector2d& operator+=(const vector2d& o) { return *this = *this + o; }
    vector2d& operator-=(const vector2d& o) { return *this = *this - o; }
    vector2d& operator*=(T s) { return *this = *this * s; }
    bool operator==(const vector2d& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const vector2d& o) const { return !(*this == o); }

    void set(T x, T y) {
        X = x;
        Y = y;
    }
    T dotProduct(const vector2d& o) const { return X * o.X + Y * o.Y; }
    T getLengthSQ() const { return X * X + Y * Y; }
    // The root is cast back to T: for int, (1, 1) has squared length 2 and length 1.
    T getLength() const { return static_cast<T>(std::sqrt(getLengthSQ())); }
    // Compares each coordinate separately, so the tolerance bounds a square around the point and
    // not a circle.
    bool equals(const vector2d& o, T tolerance = static_cast<T>(ROUNDING_ERROR_f32)) const {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance);
    }

    T X;
    T Y;
};

using vector2df = vector2d<float>;
using vector2di = vector2d<int>;

} // namespace core
} // namespace lumora
