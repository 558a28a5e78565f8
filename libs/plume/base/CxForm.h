#pragma once

namespace plume {

struct Color;
class Stream;

// A colour transform: per channel (red, green, blue, alpha) a multiplier (1 = unchanged) and an add in
// colour units.
struct CxForm {
    static constexpr int kChannels = 4;
    float m[kChannels][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};

    // This becomes the transform that applies `other` first and then this one.
    void concatenate(const CxForm& other);
    Color transform(const Color& color) const;
    // Multipliers to [0, 1], adds to [-255, 255].
    void clamp();
    // The SWF CXFORM record (alpha left unchanged) and CXFORMWITHALPHA.
    void readRGB(Stream* in);
    void readRGBA(Stream* in);
};

} // namespace plume
