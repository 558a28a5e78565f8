/*
 * Passes headerless PCM from the stream to the caller unchanged, either copied by Decode or by
 * reference through DecodeRef. The format comes from the creation parameters and serves to turn a
 * sample number into a byte offset. Looping rests on WrapAtEnd, which is called after reads and
 * before HasData answers.
 */
#include "zel/decoder/DecoderRaw.h"

#include "zel/stream/StreamInterface.h"

namespace zel {

DecoderRaw::DecoderRaw(const RawSourceParams* params) {
    if (params) params_ = *params;
}

DecoderCursorInterface* DecoderRaw::CreateNewCursor(StreamCursorInterface* streamCursor) {
    return new DecoderRawCursor(this, streamCursor, params_);
}

DecoderRawCursor::DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor,
                                   const RawSourceParams& params)
    : DecoderCursorInterface(decoder, streamCursor) {
    format = params;
}

bool DecoderRawCursor::WrapAtEnd() {
    if (loop && streamCursor->EndOfStream()) return streamCursor->Seek(0, kSeekStart) == 0;
    // True also when there was nothing to wrap, so Decode simply tries another read.
    return true;
}

int32_t DecoderRawCursor::Decode(void* buffer, int32_t bytes) {
    if (!streamCursor || !buffer) return 0;
    int32_t collected = 0;
    while (collected < bytes) {
        const int32_t read = streamCursor->Read(static_cast<uint8_t*>(buffer) + collected, bytes - collected);
        // This also ends a looping cursor over an empty stream, which would otherwise rewind
        // forever.
        if (read < 1) break;
        collected += read;
        if (!WrapAtEnd()) break;
    }
    return collected;
}

int32_t DecoderRawCursor::DecodeRef(void*& buffer, int32_t bytes) {
    int32_t result;
    if (AllowBufferReference()) {
        uint8_t* data = static_cast<uint8_t*>(buffer);
        result = streamCursor->ReadRef(data, bytes);
        buffer = data;
        // One reference covers a single read, so the wrap only prepares the next call; Decode
        // instead joins end and start in one buffer.
        WrapAtEnd();
    } else {
        result = Decode(buffer, bytes);
    }
    if (result == 0) ended_ = true;
    return result;
}

bool DecoderRawCursor::HasData() {
    if (ended_ || !streamCursor) return false;
    WrapAtEnd();
    return !streamCursor->EndOfStream();
}

int32_t DecoderRawCursor::Seek(uint32_t sample) {
    if (sample > static_cast<uint32_t>(format.sampleCount) || !streamCursor) return -1;
    // Worked out in 64 bits: for 16-bit stereo, sample 1000 is byte 4000, while sample 600000000
    // is byte 2400000000, which is refused below.
    const int64_t offset = static_cast<int64_t>(sample) * format.channels * (format.bitsPerSample / 8);
    if (offset > INT32_MAX) return -1;
    streamCursor->Seek(static_cast<int32_t>(offset), kSeekStart);
    return 0;
}

bool DecoderRawCursor::AllowBufferReference() {
    return streamCursor && streamCursor->AllowBufferReference();
}

DecoderInterface* CreateDecoderRaw(const void* params) {
    return new DecoderRaw(static_cast<const RawSourceParams*>(params));
}

} // namespace zel
