#pragma once

#include <cmath>
#include <cstdint>

namespace plume {

// A number as a signed 32-bit integer: truncated toward zero, NaN as 0, saturated at the limits.
inline int32_t toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    return int32_t(value);
}

} // namespace plume
