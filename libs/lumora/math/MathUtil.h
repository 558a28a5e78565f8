/*
 * Supplies angle constants, rounding tolerances and small comparison helpers for maths code.
 */
#pragma once

#include <cfloat>
#include <cmath>

namespace lumora {
namespace core {

constexpr float ROUNDING_ERROR_f32 = 0.000001f;
constexpr double ROUNDING_ERROR_f64 = 0.00000001;
constexpr float PI = 3.14159265359f;
constexpr double PI64 = 3.1415926535897932384626433832795028841971693993751;
constexpr float DEGTORAD = PI / 180.0f;
constexpr float RADTODEG = 180.0f / PI;
// The edges of the empty box: plus and minus the largest finite float.
constexpr float LARGEST_FLOAT = FLT_MAX;

template <class T> inline bool equals(T a, T b, T tolerance) {
    return (a + tolerance >= b) && (a - tolerance <= b);
}

// The tolerance is absolute: floats near 100 lie about 0.0000076 apart, so there this overload
// accepts identical values only.
inline bool equals(float a, float b) {
    return equals(a, b, ROUNDING_ERROR_f32);
}

template <class T> inline const T& min_(const T& a, const T& b) {
    return a < b ? a : b;
}

template <class T> inline const T& max_(const T& a, const T& b) {
    return a < b ? b : a;
}

// The upper bound is applied last, so high wins if low exceeds high.
template <class T> inline T clamp(T value, T low, T high) {
    return min_(max_(value, low), high);
}

} // namespace core
} // namespace lumora
