#pragma once

#include "zel/decoder/DecoderInterface.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fuzzsupport {

// One cursor of the decoder (which it takes) on a copy of the input, used as an emitter uses it: the
// format read, the sound decoded, then looped and sought past its end and to its start, and decoded on.
inline void decodeInput(const uint8_t* data, size_t size, zel::DecoderInterface* decoder) {
    constexpr int kRounds = 8;
    constexpr size_t kBufferSamples = 2048;
    constexpr uint32_t kPastTheEnd = 7;
    const std::unique_ptr<zel::DecoderInterface> owner(decoder);
    std::vector<uint8_t> bytes(data, data + size);
    zel::MemoryBufferParams params{bytes.data(), static_cast<int32_t>(size), false, false};
    const std::unique_ptr<zel::StreamInterface> stream(zel::CreateStreamMemoryBuffer(&params));
    zel::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    if (!streamCursor) return;
    zel::DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    std::vector<int16_t> out(kBufferSamples);
    auto decode = [&] {
        for (int round = 0; round < kRounds && cursor->HasData(); ++round)
            cursor->Decode(out.data(), static_cast<int32_t>(out.size() * 2));
    };
    decode();
    cursor->SetLoop(true);
    cursor->Seek(static_cast<uint32_t>(cursor->format.sampleCount) + kPastTheEnd);
    decode();
    cursor->Seek(0);
    decode();
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
}

} // namespace fuzzsupport
