#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/decoder/wav/WavHeader.h"

namespace zel {

class ZelMSWavSubDecoder;

// RIFF/WAVE files of linear PCM, IMA ADPCM or Microsoft ADPCM. The chunks are read once, from the first
// cursor's stream; every cursor decodes through a sub-decoder of the file's format.
class DecoderMSWav : public DecoderInterface {
public:
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetType() override { return kDecoderMSWav; }

private:
    // The parsed header, or null when it could not be read.
    const WavHeader* Header(StreamCursorInterface* streamCursor);

    WavHeader header_;
    bool needsParsing_ = true;
    bool parsed_ = false;
    ZelMutex parseMutex_;
};

class DecoderMSWavCursor : public DecoderCursorInterface {
public:
    DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor, const WavHeader* header);
    ~DecoderMSWavCursor() override;
    int32_t Decode(void* buffer, int32_t bytes) override;
    bool HasData() override;
    int32_t Seek(uint32_t sample) override;
    void SetLoop(bool value) override;

private:
    ZelMSWavSubDecoder* sub_ = nullptr;
};

DecoderInterface* CreateDecoderMSWav(const void* params);

} // namespace zel
