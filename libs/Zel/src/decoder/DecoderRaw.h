#pragma once

#include "zel/decoder/DecoderInterface.h"

namespace zel {

// PCM without any header, in the format given at creation.
class DecoderRaw : public DecoderInterface {
public:
    explicit DecoderRaw(const RawSourceParams* params);
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetType() override { return kDecoderRaw; }
    const void* GetParam() override { return &params_; }

private:
    RawSourceParams params_;
};

class DecoderRawCursor : public DecoderCursorInterface {
public:
    DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor, const RawSourceParams& params);
    int32_t Decode(void* buffer, int32_t bytes) override;
    int32_t DecodeRef(void*& buffer, int32_t bytes) override;
    bool HasData() override;
    int32_t Seek(uint32_t sample) override;
    bool AllowBufferReference() override;

private:
    // At the stream's end a looping cursor starts over; false when that fails.
    bool WrapAtEnd();

    bool ended_ = false;
};

DecoderInterface* CreateDecoderRaw(const void* params);

} // namespace zel
