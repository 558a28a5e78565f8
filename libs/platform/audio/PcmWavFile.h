#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// A 16-bit PCM WAV file written as it grows: the sizes in its header are brought up to date after
// every write, so the file stays whole however the program ends.
class PcmWavFile {
public:
    PcmWavFile() = default;
    ~PcmWavFile() { close(); }
    PcmWavFile(const PcmWavFile&) = delete;
    PcmWavFile& operator=(const PcmWavFile&) = delete;

    // Creates (or empties) the file; false when it cannot be written.
    bool open(const std::string& path, int32_t channels, int32_t sampleRate);
    bool isOpen() const { return file_ != nullptr; }
    void write(const int16_t* samples, int32_t frameCount);
    void close();

private:
    void writeHeader();

    std::FILE* file_ = nullptr;
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    uint32_t dataBytes_ = 0;
};

} // namespace platform
