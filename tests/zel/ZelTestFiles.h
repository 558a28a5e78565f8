#pragma once

#include "zel/decoder/DecoderInterface.h"
#include "zel/stream/StreamInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zeltest {

// A file in memory with one cursor of the decoder (which it owns) on it.
class DecodingCursor {
public:
    DecodingCursor(const std::string& file, zel::DecoderInterface* decoder);
    ~DecodingCursor();
    DecodingCursor(const DecodingCursor&) = delete;
    DecodingCursor& operator=(const DecodingCursor&) = delete;

    zel::DecoderCursorInterface* operator->() const { return cursor_; }
    // One Decode call for that many frames.
    std::vector<int16_t> Decode(int32_t frames);
    // Decode calls of an odd size while there is data.
    std::vector<int16_t> DecodeAll();

private:
    std::string bytes_;
    std::unique_ptr<zel::DecoderInterface> decoder_;
    std::unique_ptr<zel::StreamInterface> stream_;
    zel::StreamCursorInterface* streamCursor_ = nullptr;
    zel::DecoderCursorInterface* cursor_ = nullptr;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Runs a command line; true when it exited with 0.
bool Run(const std::string& command);

// The 16-bit samples of a PCM WAV's data.
std::vector<int16_t> PcmSamples(const std::string& wav);

} // namespace zeltest
