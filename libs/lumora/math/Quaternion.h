#pragma once

#include "lumora/math/Matrix4.h"

namespace lumora {
namespace core {

// (X, Y, Z) is the vector part and W the scalar part; rotations are unit quaternions.
class quaternion {
public:
    constexpr quaternion() : X(0), Y(0), Z(0), W(1) {}
    constexpr quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    explicit quaternion(const CMatrix4<float>& rotation) { *this = rotation; }

    bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
    bool operator!=(const quaternion& o) const { return !(*this == o); }
    quaternion operator+(const quaternion& o) const { return quaternion(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
    quaternion operator-(const quaternion& o) const { return quaternion(X - o.X, Y - o.Y, Z - o.Z, W - o.W); }
    quaternion operator*(float s) const { return quaternion(X * s, Y * s, Z * s, W * s); }

    // The quaternion of a rotation matrix; the inverse of toMatrix.
    quaternion& operator=(const CMatrix4<float>& rotation);

    quaternion& makeIdentity() { return *this = quaternion(); }
    float dotProduct(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }
    // Divides by the length unless the squared length is 0.
    quaternion& normalize();
    bool equals(const quaternion& o, float tolerance = ROUNDING_ERROR_f32) const {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) &&
               core::equals(Z, o.Z, tolerance) && core::equals(W, o.W, tolerance);
    }

    // Rotation about the fixed X axis by x, then Y by y, then Z by z (radians), normalised.
    quaternion& fromEulerRadians(float x, float y, float z);
    // Writes the rotation into all sixteen elements (no translation).
    void toMatrix(CMatrix4<float>& out) const;
    CMatrix4<float> toMatrix() const;

    // Spherical interpolation on the shorter arc from a (t = 0) to b (t = 1), into this quaternion.
    quaternion& slerp(quaternion a, quaternion b, float t);

    float X;
    float Y;
    float Z;
    float W;
};

// Hamilton product, a on the left.
inline quaternion hamiltonProduct(const quaternion& a, const quaternion& b) {
    return quaternion(
        a.W * b.X + b.W * a.X + (a.Y * b.Z - a.Z * b.Y), a.W * b.Y + b.W * a.Y + (a.Z * b.X - a.X * b.Z),
        a.W * b.Z + b.W * a.Z + (a.X * b.Y - a.Y * b.X), a.W * b.W - (a.X * b.X + a.Y * b.Y + a.Z * b.Z));
}

} // namespace core
} // namespace lumora
