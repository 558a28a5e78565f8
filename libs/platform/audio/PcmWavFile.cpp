/*
 * Writes 16-bit PCM samples to a WAV file whose header is brought up to date after each block.
 * open() puts down a header for zero bytes of sound, write() appends samples and rewrites the
 * header, and close() only has to release the file.
 */
#include "platform/audio/PcmWavFile.h"

#include <limits>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kBytesPerSample = kBitsPerSample / 8;
constexpr uint32_t kFmtBodyBytes = 16;
// "WAVE", the "fmt " chunk and the "data" chunk's own header.
constexpr uint32_t kHeaderBytesAfterRiff = 4 + 8 + kFmtBodyBytes + 8;
// 8 + 36 = 44 bytes stand before the first sample.
constexpr uint32_t kHeaderBytes = 8 + kHeaderBytesAfterRiff;

// Low byte first, as WAV wants it, whatever the machine's own byte order.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

} // namespace

bool PcmWavFile::open(const std::string& path, int32_t channels, int32_t sampleRate) {
    // Ends a recording still open on this object, so its handle is not lost.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    channels_ = channels;
    sampleRate_ = sampleRate;
    dataBytes_ = 0;
    writeHeader();
    return true;
}

void PcmWavFile::write(const int16_t* samples, int32_t frameCount) {
    if (!file_ || frameCount <= 0) return;
    // A frame holds one sample for each channel: 512 stereo frames are 512 * 2 * 2 = 2048 bytes.
    const uint32_t bytes = static_cast<uint32_t>(frameCount) * channels_ * kBytesPerSample;
    // The header counts in 32 bits: what would overflow it is dropped.
    if (bytes > std::numeric_limits<uint32_t>::max() - kHeaderBytes - dataBytes_) return;
    std::vector<uint8_t> out;
    out.reserve(bytes);
    for (uint32_t i = 0; i < bytes / kBytesPerSample; ++i)
        put16(out, static_cast<uint16_t>(samples[i]));
    // writeHeader() left the position just after the header, where new samples would overwrite the
    // first ones.
    std::fseek(file_, 0, SEEK_END);
    std::fwrite(out.data(), 1, out.size(), file_);
    // Must be counted before writeHeader(), which takes both sizes from it.
    dataBytes_ += bytes;
    writeHeader();
}

void PcmWavFile::close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

void PcmWavFile::writeHeader() {
    const uint32_t blockAlign = channels_ * kBytesPerSample;
    std::vector<uint8_t> header;
    putId(header, "RIFF");
    put32(header, kHeaderBytesAfterRiff + dataBytes_);
    putId(header, "WAVE");
    putId(header, "fmt ");
    put32(header, kFmtBodyBytes);
    put16(header, kPcmTag);
    put16(header, channels_);
    put32(header, sampleRate_);
    // Bytes a second: for stereo at 44100, 44100 * 4 = 176400.
    put32(header, sampleRate_ * blockAlign);
    put16(header, blockAlign);
    put16(header, kBitsPerSample);
    putId(header, "data");
    put32(header, dataBytes_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), file_);
    // Hands header and samples to the system now, so the file is readable up to this block even if
    // close() is not reached.
    std::fflush(file_);
}

} // namespace platform
