/*
 * Gives three coordinates value-style arithmetic plus the dot and cross products, lengths and
 * distances that geometry code such as triangle normals builds on. The binary operators return new
 * vectors; the compound ones, set and normalize change the object itself. Lengths come from
 * getLengthSQ, and the distances are lengths of a difference.
 */
#pragma once

#include "lumora/math/MathUtil.h"

namespace lumora {
namespace core {

template <class T> class vector3d {
public:
    constexpr vector3d() : X(0), Y(0), Z(0) {}
    constexpr vector3d(T x, T y, T z) : X(x), Y(y), Z(z) {}
    constexpr explicit vector3d(T all) : X(all), Y(all), Z(all) {}

    vector3d operator-() const { return vector3d(-X, -Y, -Z); }
    vector3d operator+(const vector3d& o) const { return vector3d(X + o.X, Y + o.Y, Z + o.Z); }
    vector3d operator-(const vector3d& o) const { return vector3d(X - o.X, Y - o.Y, Z - o.Z); }
    // Multiplies component by component: (1, 2, 3) * (4, 5, 6) is (4, 10, 18), while dotProduct
    // gives their sum, 32.
    vector3d operator*(const vector3d& o) const { return vector3d(X * o.X, Y * o.Y, Z * o.Z); }
    vector3d operator*(T s) const { return vector3d(X * s, Y * s, Z * s); }
    vector3d operator/(T s) const { return vector3d(X / s, Y / s, Z / s); }
    vector3d& operator+=(const vector3d& o) { return *this = *this + o; }
    vector3d& operator-=(const vector3d& o) { return *this = *this - o; }
    vector3d& operator*=(T s) { return *this = *this * s; }
    vector3d& operator/=(T s) { return *this = *this / s; }
    bool operator==(const vector3d& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const vector3d& o) const { return !(*this == o); }

    void set(T x, T y, T z) {
        X = x;
        Y = y;
        Z = z;
    }
    T dotProduct(const vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    // Order matters: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping the operands flips the sign.
    // Parallel vectors give zero.
    vector3d crossProduct(const vector3d& o) const {
        return vector3d(Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X);
    }
    T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
    T getLength() const { return static_cast<T>(std::sqrt(getLengthSQ())); }
    T getDistanceFrom(const vector3d& o) const { return (*this - o).getLength(); }
    // Avoids the root, so compare it with a squared limit: 25 for a distance of 5.
    T getDistanceFromSQ(const vector3d& o) const { return (*this - o).getLengthSQ(); }

    // Scales to length 1; a vector of squared length exactly 0 stays as it is.
    vector3d& normalize() {
        const T lengthSQ = getLengthSQ();
        // Without this test a zero vector, such as the cross product of parallel edges, would be
        // scaled by 1 / 0.
        if (lengthSQ == 0) return *this;
        const T inverse = static_cast<T>(1) / static_cast<T>(std::sqrt(lengthSQ));
        X *= inverse;
        Y *= inverse;
        Z *= inverse;
        return *this;
    }

    bool equals(const vector3d& o, T tolerance = static_cast<T>(ROUNDING_ERROR_f32)) const {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) &&
               core::equals(Z, o.Z, tolerance);
    }

    T X;
    T Y;
    T Z;
};

// The scalar becomes a T before the product, so 2.5 times an int vector multiplies by 2.
template <class S, class T> vector3d<T> operator*(S scalar, const vector3d<T>& v) {
    return v * static_cast<T>(scalar);
}

using vector3df = vector3d<float>;
using vector3di = vector3d<int>;

} // namespace core
} // namespace lumora
