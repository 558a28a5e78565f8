#pragma once

#include <climits>
#include <cmath>

namespace plume {

// What geometry stores: NaN and infinities become 0.
inline float finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// from + t (to - from), stored finite.
inline float finiteLerp(float from, float to, float t) {
    return finite(from + t * (to - from));
}

// A number as an int: truncated toward zero, 0 for NaN, saturated at the int limits.
inline int saturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

} // namespace plume
