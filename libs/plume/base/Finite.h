#pragma once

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

} // namespace plume
