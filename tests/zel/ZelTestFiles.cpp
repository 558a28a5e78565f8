/*
 * Helpers shared by the tests: a decoder cursor on a file held in memory, file reading and
 * writing, running a command, and picking the samples out of a PCM WAV. DecodingCursor chains
 * bytes, stream, stream cursor and decoder cursor, each built on the one before.
 */
#include "ZelTestFiles.h"

#include "zel/stream/StreamMemoryBuffer.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zeltest {

DecodingCursor::DecodingCursor(const std::string& file, zel::DecoderInterface* decoder)
    : bytes_(file), decoder_(decoder) {
    // The stream is pointed at the member copy, not at the caller's string, which may be a
    // temporary.
    zel::MemoryBufferParams params{&bytes_[0], static_cast<int32_t>(bytes_.size()), false, false};
    stream_.reset(zel::CreateStreamMemoryBuffer(&params));
    streamCursor_ = stream_->CreateNewCursor();
    cursor_ = decoder_->CreateNewCursor(streamCursor_);
}

DecodingCursor::~DecodingCursor() {
    // The decoder cursor goes first because it was created on the stream cursor.
    decoder_->DestroyCursor(cursor_);
    stream_->DestroyCursor(streamCursor_);
}

std::vector<int16_t> DecodingCursor::Decode(int32_t frames) {
    // A refused file has 0 channels; counting 1 keeps the buffer non-empty, so Decode is still
    // really called.
    const int32_t channels = cursor_->format.channels > 0 ? cursor_->format.channels : 1;
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    const int32_t bytes = cursor_->Decode(samples.data(), static_cast<int32_t>(samples.size() * 2));
    samples.resize(static_cast<size_t>(bytes > 0 ? bytes / 2 : 0));
    return samples;
}

std::vector<int16_t> DecodingCursor::DecodeAll() {
    constexpr int32_t kOddPiece = 333;
    std::vector<int16_t> all;
    while (cursor_->HasData()) {
        const std::vector<int16_t> piece = Decode(kOddPiece);
        // Ends the loop if the cursor claims data but delivers none.
        if (piece.empty()) break;
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::vector<int16_t> PcmSamples(const std::string& wav) {
    std::vector<int16_t> samples;
    // Chunks start after the 12 bytes of RIFF, size and WAVE.
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "data") == 0) {
            // The size field may exceed the bytes present.
            const size_t count = std::min<size_t>(size, wav.size() - at - 8) / 2;
            samples.resize(count);
            std::memcpy(samples.data(), wav.data() + at + 8, count * 2);
            return samples;
        }
        // Odd chunks are padded: size 3 advances 8 + 3 + 1 = 12.
        at += 8 + size + (size % 2);
    }
    return samples;
}

} // namespace zeltest
