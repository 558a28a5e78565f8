/*
 * Turns an axis of any usable length and an angle in degrees into a unit quaternion.
 */
#include "plume/base/Quaternion.h"

#include "plume/base/Finite.h"

#include <cmath>

namespace plume {

namespace {

constexpr float kMinimumSquaredLength = 0.00001f;
// Degrees to half the angle in radians: 180 degrees becomes a quarter turn, so w is about 0.
constexpr float kHalfDegree = float(M_PI / 360);

} // namespace

Quaternion Quaternion::fromAxisAngle(float angleDegrees, float x, float y, float z) {
    Quaternion q;
    const float squared = x * x + y * y + z * z;
    // The negated test also catches a NaN length.
    if (!(squared > kMinimumSquaredLength)) return q;
    const float s = std::sin(angleDegrees * kHalfDegree) / std::sqrt(squared);
    q.x = finite(s * x);
    q.y = finite(s * y);
    q.z = finite(s * z);
    q.w = finite(std::cos(angleDegrees * kHalfDegree));
    return q;
}

} // namespace plume
