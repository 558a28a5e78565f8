// WAV files for the audio engine: the format is read, then the sound decoded, sought and looped.
#include "FuzzInput.h"

#include "zel/decoder/DecoderMSWav.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    zel::MemoryBufferParams params{bytes.data(), static_cast<int32_t>(size), false, false};
    std::unique_ptr<zel::StreamInterface> stream(zel::CreateStreamMemoryBuffer(&params));
    std::unique_ptr<zel::DecoderInterface> decoder(zel::CreateDecoderMSWav(nullptr));
    zel::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    if (!streamCursor) return 0;
    zel::DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    std::vector<int16_t> out(2048);
    for (int round = 0; round < 8 && cursor->HasData(); ++round)
        cursor->Decode(out.data(), static_cast<int32_t>(out.size() * 2));
    cursor->SetLoop(true);
    cursor->Seek(static_cast<uint32_t>(cursor->format.sampleCount) + 7);
    for (int round = 0; round < 8 && cursor->HasData(); ++round)
        cursor->Decode(out.data(), static_cast<int32_t>(out.size() * 2));
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    return 0;
}
