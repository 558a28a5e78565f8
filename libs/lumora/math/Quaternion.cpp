/*
 * Converts rotations between quaternions, matrices and Euler angles, and blends two quaternions.
 * Conversions into a quaternion finish with normalize, and the conversion to a matrix relies on
 * that unit length. fromEulerRadians turns about X, then Y, then Z, as CMatrix4's
 * setRotationRadians does, so equal angles describe the same rotation in both.
 */
#include "lumora/math/Quaternion.h"

#include <cmath>

namespace lumora {
namespace core {

quaternion& quaternion::normalize() {
    const float lengthSQ = X * X + Y * Y + Z * Z + W * W;
    // A zero quaternion has no direction to keep, so it stays zero and the division is avoided.
    if (lengthSQ == 0.0f) return *this;
    const float inverse = 1.0f / std::sqrt(lengthSQ);
    X *= inverse;
    Y *= inverse;
    Z *= inverse;
    W *= inverse;
    return *this;
}

quaternion& quaternion::operator=(const CMatrix4<float>& m) {
    // Trace method with the largest-diagonal fallbacks; the engine's matrices are the transposes of the
    // textbook convention, so the vector part comes out negated.
    float x;
    float y;
    float z;
    float w;
    // At a half turn the trace is -1, so the first branch would get s = 0 and divide by it. The
    // fallbacks start from the largest diagonal element, which keeps s well away from zero.
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        // A quarter turn about X has m[6] = 1, m[9] = -1 and trace 1: s is 1.414, w 0.707 and x
        // -0.707, and the sign change at the end makes X 0.707, matching toMatrix.
        const float s = std::sqrt(trace + 1.0f);
        const float h = 0.5f / s;
        w = s / 2.0f;
        x = (m[9] - m[6]) * h;
        y = (m[2] - m[8]) * h;
        z = (m[4] - m[1]) * h;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const float s = std::sqrt(m[0] + 1.0f - m[5] - m[10]);
        const float h = 0.5f / s;
        x = s / 2.0f;
        w = (m[9] - m[6]) * h;
        y = (m[4] + m[1]) * h;
        z = (m[8] + m[2]) * h;
    } else if (m[5] > m[10]) {
        const float s = std::sqrt(m[5] + 1.0f - m[0] - m[10]);
        const float h = 0.5f / s;
        y = s / 2.0f;
        w = (m[2] - m[8]) * h;
        z = (m[6] + m[9]) * h;
        x = (m[4] + m[1]) * h;
    } else {
        const float s = std::sqrt(m[10] + 1.0f - m[0] - m[5]);
        const float h = 0.5f / s;
        z = s / 2.0f;
        w = (m[4] - m[1]) * h;
        y = (m[6] + m[9]) * h;
        x = (m[8] + m[2]) * h;
    }
    *this = quaternion(-x, -y, -z, w);
    return normalize();
}

quaternion& quaternion::fromEulerRadians(float x, float y, float z) {
    const double sx = std::sin(x * 0.5);
    const double cx = std::cos(x * 0.5);
    const double sy = std::sin(y * 0.5);
    const double cy = std::cos(y * 0.5);
    const double sz = std::sin(z * 0.5);
    const double cz = std::cos(z * 0.5);
    X = static_cast<float>(sx * cy * cz - cx * sy * sz);
    Y = static_cast<float>(cx * sy * cz + sx * cy * sz);
    Z = static_cast<float>(cx * cy * sz - sx * sy * cz);
    W = static_cast<float>(cx * cy * cz + sx * sy * sz);
    return normalize();
}

void quaternion::toMatrix(CMatrix4<float>& out) const {
    out[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
    out[1] = 2.0f * X * Y + 2.0f * Z * W;
    out[2] = 2.0f * X * Z - 2.0f * Y * W;
    out[3] = 0.0f;
    out[4] = 2.0f * X * Y - 2.0f * Z * W;
    out[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
    out[6] = 2.0f * Y * Z + 2.0f * X * W;
    out[7] = 0.0f;
    out[8] = 2.0f * X * Z + 2.0f * Y * W;
    out[9] = 2.0f * Y * Z - 2.0f * X * W;
    out[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
    out[11] = 0.0f;
    out[12] = out[13] = out[14] = 0.0f;
    out[15] = 1.0f;
}

CMatrix4<float> quaternion::toMatrix() const {
    CMatrix4<float> out(CMatrix4<float>::EM4CONST_NOTHING);
    toMatrix(out);
    return out;
}

quaternion& quaternion::slerp(quaternion a, quaternion b, float t) {
    float dot = a.dotProduct(b);
    if (dot < 0.0f) {
        // A quaternion and its negative describe the same rotation, so flipping one makes the
        // blend take the shorter arc.
        a = a * -1.0f;
        dot = -dot;
    }
    // Above a dot of 0.95 sin(theta) becomes small, so the blend turns linear and is normalised
    // afterwards. At dot 0.5 theta is 60 degrees, and t = 0.5 weights both inputs by sin 30 / sin
    // 60 = 0.577.
    if (1.0f - dot >= 0.05f) {
        const float theta = std::acos(dot);
        const float inverseSin = 1.0f / std::sin(theta);
        *this = a * (std::sin((1.0f - t) * theta) * inverseSin) + b * (std::sin(t * theta) * inverseSin);
        return *this;
    }
    *this = a + (b - a) * t;
    return normalize();
}

} // namespace core
} // namespace lumora
