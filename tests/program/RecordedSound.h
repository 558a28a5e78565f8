#pragma once

// The recordings of --audio-out: 16-bit stereo at 44100 Hz after a 44-byte header.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace programtest {

constexpr size_t kRecordingHeaderBytes = 44;
constexpr double kRecordingRate = 44100.0;
constexpr double kRecordingFullScale = 32767.0;

inline std::vector<int16_t> leftChannel(const std::string& wav) {
    std::vector<int16_t> left;
    for (size_t at = kRecordingHeaderBytes; at + 4 <= wav.size(); at += 4)
        left.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
    return left;
}

// The amplitude of the tone over the samples from `from` to `to` seconds, as a share of full scale.
inline double toneAmplitude(const std::vector<int16_t>& samples, double hertz, double from, double to) {
    constexpr double kPi = 3.14159265358979323846;
    const size_t begin = static_cast<size_t>(std::max(0.0, from) * kRecordingRate);
    const size_t end = std::min(samples.size(), static_cast<size_t>(to * kRecordingRate));
    double re = 0.0, im = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double phase = 2.0 * kPi * hertz * static_cast<double>(i) / kRecordingRate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return end > begin ? 2.0 * std::hypot(re, im) / static_cast<double>(end - begin) / kRecordingFullScale
                       : 0.0;
}

} // namespace programtest
