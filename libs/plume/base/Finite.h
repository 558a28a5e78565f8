#pragma once

#include <cmath>

namespace plume {

// What geometry stores: NaN and infinities become 0.
inline float finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace plume
