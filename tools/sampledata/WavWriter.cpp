/*
 * Builds WAVE files in memory and computes the samples to put in them. Each chunk method appends
 * to one shared string and returns the writer, so calls can be chained, and finish puts the RIFF
 * header in front once the total size is known. Pcm16 is the ready-made chain for samples from
 * Tone or Melody.
 */
#include "sampledata/WavWriter.h"

#include "sampledata/DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sampledata {
namespace {

// The largest int16_t, so that a full-level peak fits on both sides of zero.
constexpr double kFullScale = 32767.0;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

} // namespace

WavWriter& WavWriter::fmt(const Format& format) {
    std::string body;
    PutU16(body, format.tag);
    PutU16(body, format.channels);
    PutU32(body, format.sampleRate);
    // Bytes per second: 44100 frames of 4 bytes make 176400.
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

// The stated size leaves out the pad byte, which only brings the next chunk to an even position: a
// body of 3 bytes states 3 and takes 4.
WavWriter& WavWriter::chunk(const std::string& id, const std::string& body) {
    chunks_ += id.substr(0, 4);
    PutU32(chunks_, static_cast<uint32_t>(body.size()));
    chunks_ += body;
    if (body.size() % 2 != 0) chunks_.push_back('\0');
    return *this;
}

std::string WavWriter::finish() const {
    std::string file = "RIFF";
    // Counts "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size itself.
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
        // The phase comes from the frame number, not from a running sum, so rounding errors do not
        // build up.
        const double value = level * kFullScale * std::sin(kTwoPi * hertz * frame / sampleRate);
        for (uint16_t channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return samples;
}

std::vector<int16_t> WavWriter::Melody(const std::vector<double>& notes, double level, uint32_t frames,
                                       uint16_t channels, uint32_t sampleRate) {
    if (notes.size() == 1) return Tone(notes.front(), level, frames, channels, sampleRate);
    // Starts as silence, which is also the result for an empty list of notes.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels, 0);
    const double edge = kNoteEdgeSeconds * sampleRate;
    for (size_t note = 0; note < notes.size(); ++note) {
        // Each note starts where the one before ends, and the last ends at the frame count: 10
        // frames for 3 notes split at 0, 3, 6 and 10. The product needs 64 bits for long sounds.
        const auto start = static_cast<uint32_t>(uint64_t(note) * frames / notes.size());
        const auto end = static_cast<uint32_t>(uint64_t(note + 1) * frames / notes.size());
        for (uint32_t frame = start; frame < end; ++frame) {
            // A raised cosine at each end of the note.
            const double nearestEdge = std::min(frame - start + 0.5, end - frame - 0.5);
            // The half frame in the distance treats a note's first and last frame alike. At 44100
            // Hz the edge is 220.5 frames, and the envelope reaches 0.5 at 110.25 of them.
            const double envelope =
                nearestEdge >= edge ? 1.0 : 0.5 - 0.5 * std::cos(kPi * nearestEdge / edge);
            const double value =
                level * envelope * kFullScale * std::sin(kTwoPi * notes[note] * (frame - start) / sampleRate);
            for (uint16_t channel = 0; channel < channels; ++channel)
                samples[size_t(frame) * channels + channel] = static_cast<int16_t>(std::lround(value));
        }
    }
    return samples;
}

bool ReadTones(const std::string& field, std::vector<double>& tones) {
    tones.clear();
    bool sounding = false;
    std::stringstream words(field);
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const double hertz = std::strtod(word.c_str(), &end);
        // Refuses words with a tail, such as "440Hz"; the negated comparison also catches NaN,
        // which "hertz < 0" would let through.
        if (*end != '\0' || !(hertz >= 0.0)) return false;
        sounding = sounding || hertz > 0.0;
        tones.push_back(hertz);
    }
    // An empty field or one of rests alone gives false.
    return sounding;
}

} // namespace sampledata
