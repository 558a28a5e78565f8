// Native music files for the audio engine: the tables are read, then the music decoded while every
// state the file names is requested in turn, with rewinds to the limit and resets between.
#include "FuzzInput.h"

#include "zel/native/DecoderNative.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    zel::MemoryBufferParams params{bytes.data(), static_cast<int32_t>(size), false, false};
    std::unique_ptr<zel::StreamInterface> stream(zel::CreateStreamMemoryBuffer(&params));
    auto* decoder = static_cast<zel::DecoderNative*>(zel::CreateDecoderNative(nullptr));
    std::unique_ptr<zel::DecoderInterface> owner(decoder);
    zel::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    if (!streamCursor) return 0;
    auto* cursor = static_cast<zel::DecoderNativeCursor*>(decoder->CreateNewCursor(streamCursor));
    std::vector<int16_t> out(4096);
    const zel::NativeTables* tables = decoder->Tables(streamCursor);
    std::vector<zel::ZelString> names;
    if (tables)
        for (const auto& entry : tables->stateNames)
            names.push_back(entry.first);
    for (int round = 0; round < 24 && cursor->HasData(); ++round) {
        if (!names.empty() && round % 3 == 1)
            cursor->SetInteractiveMusicState(names[round % names.size()].c_str());
        cursor->Decode(out.data(), static_cast<int32_t>(out.size() * 2) - 2 * (round % 5));
        if (round % 4 == 3) cursor->Rewind(cursor->GetRewindLimit() / (round % 8 == 3 ? 1 : 2));
        if (round == 16) cursor->Reset();
    }
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    return 0;
}
