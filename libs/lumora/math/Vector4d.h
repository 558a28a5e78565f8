/*
 * Gives four coordinates component-wise arithmetic, exact comparison and a dot product, with W
 * treated like the other three. There is no division by W, and a default vector has W = 0.
 */
#pragma once

#include "lumora/math/MathUtil.h"

namespace lumora {
namespace core {

template <class T> class vector4d {
public:
    constexpr vector4d() : X(0), Y(0), Z(0), W(0) {}
    constexpr vector4d(T x, T y, T z, T w) : X(x), Y(y), Z(z), W(w) {}

    vector4d operator+(const vector4d& o) const { return vector4d(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
    vector4d operator-(const vector4d& o) const { return vector4d(X - o.X, Y - o.Y, Z - o.Z, W - o.W); }
    vector4d operator*(T s) const { return vector4d(X * s, Y * s, Z * s, W * s); }
    bool operator==(const vector4d& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
    bool operator!=(const vector4d& o) const { return !(*this == o); }

    // W takes part too: (1, 2, 3, 1) with (0, 0, 1, 5) gives 3 + 5 = 8.
    T dotProduct(const vector4d& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

    T X;
    T Y;
    T Z;
    T W;
};

using vector4df = vector4d<float>;

} // namespace core
} // namespace lumora
