/*
 * Holds colours as bytes or as floats, with a one-way conversion from the byte form to the float
 * form that has to be spelled out.
 */
#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Four bytes: red, green, blue, alpha.
struct SColor {
    constexpr SColor() = default;
    constexpr SColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const SColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const SColor& o) const { return !(*this == o); }

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // A default colour has alpha 0, while the constructor given three channels fills in 255.
    uint8_t a = 0;
};

// Four floats: red, green, blue, alpha, 1.0 for full intensity.
struct SColorf {
    constexpr SColorf() = default;
    constexpr SColorf(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps 0 to 0.0, 51 to 0.2 and 255 to 1.0.
    explicit SColorf(const SColor& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const SColorf& o) const { return !(*this == o); }

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

} // namespace video
} // namespace lumora
