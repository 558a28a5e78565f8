#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

class StreamCursorInterface;
class DecoderCursorInterface;

enum DecoderType : int32_t {
    kDecoderRaw = 0,
    kDecoderMSWav = 1,
    kDecoderStbVorbis = 2,
    kDecoderMPC8 = 3,
    kDecoderNative = 4
};

// The format of decoded sound: counts are in frames (one sample of every channel).
struct RawSourceParams {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleCount = 0;
};

// The highest sample rate a sound file may give: above every rate sound is recorded at, and low
// enough that the frame counts made from a rate (ramps, fades, resampling steps) stay inside 32 bits.
constexpr uint32_t kMaxSampleRate = 384000;

// Whether a rate read from a file can be played: a file of any other rate is not usable.
inline bool IsPlayableSampleRate(uint32_t rate) {
    return rate >= 1 && rate <= kMaxSampleRate;
}

// Bytes of that many milliseconds of audio in whole frames, counted in 64 bits: 0 without a frame size
// or when they would not fit 32 bits.
int32_t BytesOfMilliseconds(int32_t sampleRate, int64_t frameBytes, int32_t milliseconds);

// One sound format; its cursors turn a stream cursor's bytes into 16-bit interleaved PCM.
class DecoderInterface : public ZelAllocated {
public:
    virtual ~DecoderInterface() = default;
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) = 0;
    virtual void DestroyCursor(DecoderCursorInterface* cursor);
    virtual int32_t GetType() = 0;
    virtual const void* GetParam() { return nullptr; }
};

// A decoding position. A cursor whose set-up failed has all four format fields 0.
class DecoderCursorInterface : public ZelAllocated {
public:
    DecoderCursorInterface(DecoderInterface* decoder, StreamCursorInterface* streamCursor)
        : decoder(decoder), streamCursor(streamCursor) {}
    virtual ~DecoderCursorInterface() = default;
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual int32_t Decode(void* buffer, int32_t bytes) = 0;
    virtual int32_t DecodeRef(void*& buffer, int32_t bytes) { return Decode(buffer, bytes); }
    virtual bool HasData() = 0;
    virtual void Reset() { Seek(0); }
    virtual int32_t GetRewindLimit() { return 0; }
    virtual void Rewind(int32_t bytes) {}
    virtual int32_t Seek(uint32_t sample) = 0;
    virtual void SetLoop(bool value) { loop = value; }
    virtual StreamCursorInterface* GetStreamCursor() { return streamCursor; }
    virtual bool AllowBufferReference() { return false; }

    RawSourceParams Format() const { return format; }

    RawSourceParams format;
    DecoderInterface* decoder;
    StreamCursorInterface* streamCursor;
    bool loop = false;
};

} // namespace zel
