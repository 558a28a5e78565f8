#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// Writes RIFF/WAVE files chunk by chunk, in any order the caller gives: "fmt " with any tag, channels
// and block align, "fact", one or several "data" chunks, and chunks of any id (odd ones get their pad).
class WavWriter {
public:
    static constexpr uint16_t kPcm = 1;

    struct Format {
        uint16_t tag = kPcm;
        uint16_t channels = 1;
        uint32_t sampleRate = 44100;
        uint16_t blockAlign = 2;
        uint16_t bitsPerSample = 16;
        std::string extension; // bytes after the 16 of the fields
    };

    WavWriter& fmt(const Format& format);
    WavWriter& fact(uint32_t sampleCount);
    WavWriter& data(const std::string& bytes);
    WavWriter& chunk(const std::string& id, const std::string& body);

    // "RIFF", the size, "WAVE" and the chunks.
    std::string finish() const;

    // The bytes of 16-bit little-endian samples.
    static std::string Samples16(const std::vector<int16_t>& samples);
    // A PCM file of 16-bit interleaved samples.
    static std::string Pcm16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);
    // A sine of the tone, level 0..1 of full scale, the same in every channel.
    static std::vector<int16_t> Tone(double hertz, double level, uint32_t frames, uint16_t channels,
                                     uint32_t sampleRate);
    // One tone is that steady sine. Several are a melody: the notes (hertz; 0 a rest) one after the
    // other, each an equal share of the frames, each rising from silence and falling back to it over
    // kNoteEdgeSeconds, so that the notes, and the melody's repeats, join without a click.
    static std::vector<int16_t> Melody(const std::vector<double>& notes, double level, uint32_t frames,
                                       uint16_t channels, uint32_t sampleRate);
    static constexpr double kNoteEdgeSeconds = 0.005;

private:
    std::string chunks_;
};

// The tones of a readable field, blank-separated hertz (0 a rest); false unless one of them sounds.
bool ReadTones(const std::string& field, std::vector<double>& tones);

} // namespace sampledata
