#include "sampledata/WavWriter.h"

#include "sampledata/DataFile.h"

#include <cmath>

namespace sampledata {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr double kFullScale = 32767.0;
constexpr double kTwoPi = 6.283185307179586;

uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int n = 3; n >= 0; --n)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(n)]);
    return value;
}

uint16_t ReadU16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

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

std::string FormatBankIndex(const std::vector<BankIndexEntry>& entries) {
    std::string block;
    PutU32(block, static_cast<uint32_t>(entries.size()));
    for (const BankIndexEntry& entry : entries) {
        PutU32(block, static_cast<uint32_t>(entry.name.size()));
        block += entry.name;
        PutU32(block, entry.dataPosition);
        PutU16(block, entry.flags);
        PutU16(block, entry.method);
        PutU32(block, entry.compressedSize);
        PutU32(block, entry.uncompressedSize);
        PutU16(block, entry.extraLength);
    }
    std::string trailer = block + "ZET_";
    PutU32(trailer, static_cast<uint32_t>(block.size() + 8));
    return trailer;
}

std::vector<BankIndexEntry> IndexLocalHeaders(const std::string& archive) {
    std::vector<BankIndexEntry> entries;
    size_t at = 0;
    while (at + kLocalHeaderSize <= archive.size() && ReadU32(archive, at) == kLocalHeader) {
        BankIndexEntry entry;
        entry.flags = ReadU16(archive, at + 6);
        entry.method = ReadU16(archive, at + 8);
        entry.compressedSize = ReadU32(archive, at + 18);
        entry.uncompressedSize = ReadU32(archive, at + 22);
        const uint16_t nameLength = ReadU16(archive, at + 26);
        entry.extraLength = ReadU16(archive, at + 28);
        entry.name = archive.substr(at + kLocalHeaderSize, nameLength);
        entry.dataPosition = static_cast<uint32_t>(at + kLocalHeaderSize + nameLength + entry.extraLength);
        at = entry.dataPosition + entry.compressedSize;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace sampledata
