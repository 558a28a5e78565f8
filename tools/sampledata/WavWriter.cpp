#include "sampledata/WavWriter.h"

#include "sampledata/DataFile.h"

#include <cmath>

namespace sampledata {
namespace {

constexpr double kFullScale = 32767.0;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

WavWriter& WavWriter::fmt(const Format& format) {
    std::string body;
    PutU16(body, format.tag);
    PutU16(body, format.channels);
    PutU32(body, format.sampleRate);
    PutU32(body, format.sampleRate * format.blockAlign);
    PutU16(body, format.blockAlign);
    PutU16(body, format.bitsPerSample);
    return chunk("fmt ", body + format.extension);
}

WavWriter& WavWriter::fact(uint32_t sampleCount) {
    std::string body;
    PutU32(body, sampleCount);
    return chunk("fact", body);
}

WavWriter& WavWriter::data(const std::string& bytes) {
    return chunk("data", bytes);
}

WavWriter& WavWriter::chunk(const std::string& id, const std::string& body) {
    chunks_ += id.substr(0, 4);
    PutU32(chunks_, static_cast<uint32_t>(body.size()));
    chunks_ += body;
    if (body.size() % 2 != 0) chunks_.push_back('\0');
    return *this;
}

std::string WavWriter::finish() const {
    std::string file = "RIFF";
    PutU32(file, static_cast<uint32_t>(4 + chunks_.size()));
    return file + "WAVE" + chunks_;
}

std::string WavWriter::Samples16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t sample : samples)
        PutU16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

std::string WavWriter::Pcm16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
    Format format;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    return WavWriter().fmt(format).data(Samples16(samples)).finish();
}

std::vector<int16_t> WavWriter::Tone(double hertz, double level, uint32_t frames, uint16_t channels,
                                     uint32_t sampleRate) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = level * kFullScale * std::sin(kTwoPi * hertz * frame / sampleRate);
        for (uint16_t channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return samples;
}

} // namespace sampledata
