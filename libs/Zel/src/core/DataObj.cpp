#include "zel/core/DataObj.h"

#include "zel/decoder/DecoderRaw.h"
#include "zel/stream/StreamMemoryBuffer.h"

namespace zel {
namespace {

constexpr int32_t kBitsPerByte = 8;

// A stream cursor with a decoder cursor on it, destroyed together.
class CursorPair {
public:
    CursorPair(StreamInterface* stream, DecoderInterface* decoder) : stream_(stream), decoder_(decoder) {
        if (!stream_ || !decoder_) return;
        streamCursor_ = stream_->CreateNewCursor();
        if (streamCursor_) decoderCursor_ = decoder_->CreateNewCursor(streamCursor_);
    }
    ~CursorPair() {
        if (decoderCursor_) decoder_->DestroyCursor(decoderCursor_);
        if (streamCursor_) stream_->DestroyCursor(streamCursor_);
    }
    CursorPair(const CursorPair&) = delete;
    CursorPair& operator=(const CursorPair&) = delete;

    DecoderCursorInterface* get() const { return decoderCursor_; }

private:
    StreamInterface* stream_;
    DecoderInterface* decoder_;
    StreamCursorInterface* streamCursor_ = nullptr;
    DecoderCursorInterface* decoderCursor_ = nullptr;
};

} // namespace

RawSourceParams ReadFormat(StreamInterface* stream, DecoderInterface* decoder) {
    CursorPair cursors(stream, decoder);
    return cursors.get() ? cursors.get()->Format() : RawSourceParams();
}

bool DecodeWhole(StreamInterface* stream, DecoderInterface* decoder, DecodedSound& sound) {
    CursorPair cursors(stream, decoder);
    DecoderCursorInterface* cursor = cursors.get();
    if (!cursor) return false;
    sound.format = cursor->Format();
    const int64_t size = static_cast<int64_t>(sound.format.channels) * sound.format.sampleCount *
                         (sound.format.bitsPerSample / kBitsPerByte);
    if (size < 1 || size > INT32_MAX) return false;
    sound.block = static_cast<uint8_t*>(Alloc(static_cast<int32_t>(size)));
    if (!sound.block) return false;
    cursor->Seek(0);
    sound.bytes = cursor->Decode(sound.block, static_cast<int32_t>(size));
    if (sound.bytes > 0) {
        const int32_t frameBytes = sound.format.channels * (sound.format.bitsPerSample / kBitsPerByte);
        sound.format.sampleCount = sound.bytes / frameBytes;
        return true;
    }
    Free(sound.block);
    sound.block = nullptr;
    sound.bytes = 0;
    return false;
}

DataObj::DataObj(int64_t id, uint32_t slot, int32_t group, const RawSourceParams& format,
                 StreamInterface* stream, DecoderInterface* decoder, int32_t loadState, uint16_t loadMode)
    : Handlable(id, slot), group(group), format(format), stream(stream), decoder(decoder),
      loadState(loadState), loadMode(loadMode) {}

DataObj::~DataObj() {
    delete decoder;
    delete stream;
}

void DataObj::FinishLoad() {
    ZelMutexLock hold(mutex);
    if (loadState != kLoadPending) return;
    bool loaded = true;
    switch (loadMode) {
    case kLoadFormatOnly:
        format = ReadFormat(stream, decoder);
        loaded = format.channels >= 1;
        break;
    case kLoadToMemory:
        loaded = LoadToMemory();
        break;
    case kLoadDecoded:
        loaded = LoadDecoded();
        break;
    default:
        break;
    }
    loadState = loaded ? kLoadReady : kLoadFailed;
}

bool DataObj::LoadToMemory() {
    if (!stream || !decoder) return false;
    const int32_t size = stream->Size();
    if (size < 1) return false;
    auto* block = static_cast<uint8_t*>(Alloc(size));
    if (!block) return false;
    int32_t read = 0;
    if (StreamCursorInterface* cursor = stream->CreateNewCursor()) {
        read = cursor->Read(block, size);
        stream->DestroyCursor(cursor);
    }
    if (read != size) {
        Free(block);
        return false;
    }
    const MemoryBufferParams params{block, size, false, true};
    StreamInterface* memory = CreateStreamMemoryBuffer(&params);
    if (!memory) {
        Free(block);
        return false;
    }
    delete stream;
    stream = memory;
    format = ReadFormat(stream, decoder);
    return format.channels >= 1;
}

bool DataObj::LoadDecoded() {
    DecodedSound sound;
    if (!DecodeWhole(stream, decoder, sound)) return false;
    const MemoryBufferParams params{sound.block, sound.bytes, false, true};
    StreamInterface* memory = CreateStreamMemoryBuffer(&params);
    DecoderInterface* raw = memory ? CreateDecoderRaw(&sound.format) : nullptr;
    if (!raw) {
        delete memory; // adopted the block
        if (!memory) Free(sound.block);
        return false;
    }
    delete stream;
    delete decoder;
    stream = memory;
    decoder = raw;
    format = sound.format;
    return true;
}

} // namespace zel
