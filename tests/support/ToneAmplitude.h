#pragma once

// The amplitude of one tone in mono 16-bit samples, as a share of full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {

constexpr double kSixteenBitFullScale = 32767.0;

// Over the samples from `from` to `to` seconds at the rate.
inline double toneAmplitude(const std::vector<int16_t>& samples, double rate, double hertz, double from,
                            double to) {
    constexpr double kPi = 3.14159265358979323846;
    const size_t begin = static_cast<size_t>(std::max(0.0, from) * rate);
    const size_t end = std::min(samples.size(), static_cast<size_t>(to * rate));
    double re = 0.0, im = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double phase = 2.0 * kPi * hertz * static_cast<double>(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return end > begin ? 2.0 * std::hypot(re, im) / static_cast<double>(end - begin) / kSixteenBitFullScale
                       : 0.0;
}

} // namespace testsupport
