/*
 * Loads a sound by the route its load mode names: read the format, copy the encoded bytes into
 * memory, or decode everything to PCM. FinishLoad runs the route once under the object's mutex and
 * records the outcome in loadState. Both memory routes build the replacement completely before
 * they delete what the object holds, so a failed build leaves the old stream and decoder in place.
 * Reading goes through short-lived cursor pairs, and the decoded size is found by decoding, with
 * the announced size only as an upper limit.
 */
#include "zel/core/DataObj.h"

#include "zel/decoder/DecoderRaw.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

constexpr int32_t kBitsPerByte = 8;
constexpr int32_t kFirstBlockBytes = 1 << 20;
// A decoder given less room than one of its blocks (a WAV block align takes up to 64 KB) may give
// nothing, though the sound goes on.
constexpr int32_t kRoomForABlock = 1 << 16;

// A stream cursor with a decoder cursor on it, destroyed together.
class CursorPair {
public:
    // The decoder cursor reads through the stream cursor, so it is made second. If a step fails,
    // get() answers null and the destructor undoes only what was made.
    CursorPair(StreamInterface* stream, DecoderInterface* decoder) : stream_(stream), decoder_(decoder) {
        if (!stream_ || !decoder_) return;
        streamCursor_ = stream_->CreateNewCursor();
        if (streamCursor_) decoderCursor_ = decoder_->CreateNewCursor(streamCursor_);
    }
    // Reverse order of creation: the decoder cursor still refers to the stream cursor.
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

// The block a sound is decoded into. Its size is only what the file claims: the block starts small and
// doubles while the decoding fills it, up to that size, and gives up the room it did not use.
class GrowingBlock {
public:
    explicit GrowingBlock(int32_t claimed) : claimed_(claimed) {
        Resize(std::min(claimed, kFirstBlockBytes));
    }
    ~GrowingBlock() { Free(block_); }
    GrowingBlock(const GrowingBlock&) = delete;
    GrowingBlock& operator=(const GrowingBlock&) = delete;

    uint8_t* End() const { return block_ + used_; }
    // Without a block there is no room, and Grow refuses too, so the decoding loop ends at once
    // when the first allocation fails.
    int32_t Room() const { return block_ ? capacity_ - used_ : 0; }
    int32_t Used() const { return used_; }
    void Add(int32_t bytes) { used_ += bytes; }
    // False at the claimed size, or when the memory cannot be had.
    bool Grow() {
        if (!block_ || capacity_ >= claimed_) return false;
        // Comparing with half the claim keeps the doubling from passing the claim or overflowing.
        // A claim of 3 MB goes 1 MB, 2 MB, 3 MB.
        return Resize(capacity_ > claimed_ / 2 ? claimed_ : 2 * capacity_);
    }
    // The block of the bytes used, null when none were; the caller frees it.
    uint8_t* Take() {
        // The shrink may fail; the larger block then stays and is handed out as it is.
        if (used_ > 0 && used_ < capacity_) Resize(used_);
        uint8_t* taken = used_ > 0 ? block_ : nullptr;
        // Ownership passes to the caller, so the destructor must no longer see the block.
        if (taken) block_ = nullptr;
        return taken;
    }

private:
    bool Resize(int32_t capacity) {
        // The new block is obtained before the old one is freed, so a failure keeps the decoded
        // bytes and the capacity. The new capacity must not be below used_.
        auto* resized = static_cast<uint8_t*>(Alloc(capacity));
        if (!resized) return false;
        if (used_ > 0) std::memcpy(resized, block_, static_cast<size_t>(used_));
        Free(block_);
        block_ = resized;
        capacity_ = capacity;
        return true;
    }

    int32_t claimed_;
    uint8_t* block_ = nullptr;
    int32_t capacity_ = 0;
    int32_t used_ = 0;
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
    // Computed in 64 bits so that large claims don't wrap before the check: 2 channels, 44100
    // samples and 16 bits give 176400 bytes. The check also turns away formats under 8 bits per
    // sample, so frameBytes below is not zero.
    const int64_t size = static_cast<int64_t>(sound.format.channels) * sound.format.sampleCount *
                         (sound.format.bitsPerSample / kBitsPerByte);
    if (size < 1 || size > INT32_MAX) return false;
    cursor->Seek(0);
    GrowingBlock block(static_cast<int32_t>(size));
    while (block.Room() > 0 || block.Grow()) {
        const int32_t decoded = cursor->Decode(block.End(), block.Room());
        if (decoded > 0) {
            // With 1,000,000 bytes used of the first 1 MB, 48,576 remain, less than
            // kRoomForABlock. Nothing decoded there proves no end, so the block grows and the
            // decoder is asked again; nothing with ample room ends the sound.
            block.Add(decoded);
        } else if (block.Room() >= kRoomForABlock || !block.Grow()) {
            break; // the sound has ended
        }
    }
    sound.bytes = block.Used();
    sound.block = block.Take();
    if (sound.bytes > 0) {
        const int32_t frameBytes = sound.format.channels * (sound.format.bitsPerSample / kBitsPerByte);
        // The division drops an incomplete last frame: 100,002 bytes of 16-bit stereo count as
        // 25,000 samples.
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
    // A load that already ran, well or badly, is not repeated.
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

// Swaps the stream for a copy of the encoded bytes in memory and keeps the decoder.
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
    // A short read fails the load, since the rest of the block would hold no sound data.
    if (read != size) {
        Free(block);
        return false;
    }
    // Once the memory stream exists it owns the block; until then each failure must free it here.
    const MemoryBufferParams params{block, size, false, true};
    StreamInterface* memory = CreateStreamMemoryBuffer(&params);
    if (!memory) {
        Free(block);
        return false;
    }
    delete stream;
    stream = memory;
    // The format is read through the new stream. If that fails, the object keeps the memory stream
    // but is marked as failed.
    format = ReadFormat(stream, decoder);
    return format.channels >= 1;
}

bool DataObj::LoadDecoded() {
    DecodedSound sound;
    if (!DecodeWhole(stream, decoder, sound)) return false;
    const MemoryBufferParams params{sound.block, sound.bytes, false, true};
    StreamInterface* memory = CreateStreamMemoryBuffer(&params);
    // The raw decoder gets the format with the sample count corrected by DecodeWhole, not the
    // announced one.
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
