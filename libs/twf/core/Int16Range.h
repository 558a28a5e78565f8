#pragma once

#include <cstdint>

namespace twf {

// Screen coordinates are 16-bit: values past that range (corrupt or far-off input) are held at its
// ends rather than wrapped or left undefined. Floats truncate toward zero; NaN counts as the low end.
inline int16_t holdToInt16(float value) {
    if (!(value > -32768.0f)) return INT16_MIN;
    if (value > 32767.0f) return INT16_MAX;
    return static_cast<int16_t>(value);
}

inline int16_t holdToInt16(int32_t value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

} // namespace twf
