#pragma once

#include "zel/decoder/DecoderInterface.h"

struct stb_vorbis;

namespace zel {

// Ogg Vorbis through stb_vorbis, fed from the cursor's stream.
class DecoderStbVorbis : public DecoderInterface {
public:
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetType() override { return kDecoderStbVorbis; }
};

class DecoderStbVorbisCursor : public DecoderCursorInterface {
public:
    DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* streamCursor);
    ~DecoderStbVorbisCursor() override;
    int32_t Decode(void* buffer, int32_t bytes) override;
    bool HasData() override;
    // Only the start: any other sample fails.
    int32_t Seek(uint32_t sample) override;

private:
    char* arena_ = nullptr; // every allocation of the library's, from the engine's hook
    stb_vorbis* vorbis_ = nullptr;
    uint32_t delivered_ = 0;
    bool ended_ = false;
};

DecoderInterface* CreateDecoderStbVorbis(const void* params);

} // namespace zel
