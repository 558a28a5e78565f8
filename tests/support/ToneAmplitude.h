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

// The level of a melody over the samples from `from` to `to` seconds: the amplitudes of its notes
// added up, each taken under a Hann window, whose narrow reach keeps a note's neighbours a few tens
// of hertz away out of its amplitude. While the melody plays at a level, whichever notes the span
// holds, the sum is that level; a straight fade averages to its value at the span's centre.
inline double melodyLevel(const std::vector<int16_t>& samples, double rate, const std::vector<double>& notes,
                          double from, double to) {
    constexpr double kPi = 3.14159265358979323846;
    const size_t begin = static_cast<size_t>(std::max(0.0, from) * rate);
    const size_t end = std::min(samples.size(), static_cast<size_t>(to * rate));
    if (end <= begin) return 0.0;
    const double length = static_cast<double>(end - begin);
    double level = 0.0;
    for (double hertz : notes) {
        double re = 0.0, im = 0.0, weights = 0.0;
        for (size_t i = begin; i < end; ++i) {
            const double weight =
                0.5 - 0.5 * std::cos(2.0 * kPi * (static_cast<double>(i - begin) + 0.5) / length);
            const double phase = 2.0 * kPi * hertz * static_cast<double>(i) / rate;
            re += weight * samples[i] * std::cos(phase);
            im += weight * samples[i] * std::sin(phase);
            weights += weight;
        }
        level += 2.0 * std::hypot(re, im) / weights / kSixteenBitFullScale;
    }
    return level;
}

} // namespace testsupport
