#pragma once

// The recordings of --audio-out: 16-bit stereo at 44100 Hz after a 44-byte header.
#include "support/ToneAmplitude.h"

#include <cstdint>
#include <string>
#include <vector>

namespace programtest {

constexpr size_t kRecordingHeaderBytes = 44;
constexpr double kRecordingRate = 44100.0;

inline std::vector<int16_t> leftChannel(const std::string& wav) {
    std::vector<int16_t> left;
    for (size_t at = kRecordingHeaderBytes; at + 4 <= wav.size(); at += 4)
        left.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
    return left;
}

// The amplitude of the tone over the samples from `from` to `to` seconds, as a share of full scale.
inline double toneAmplitude(const std::vector<int16_t>& samples, double hertz, double from, double to) {
    return testsupport::toneAmplitude(samples, kRecordingRate, hertz, from, to);
}

} // namespace programtest
