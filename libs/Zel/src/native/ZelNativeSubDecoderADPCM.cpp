/*
 * Plays block-coded ADPCM for the native player: turns frame positions into block positions, reads
 * one block at a time through the shared cursor and hands the decoded frames to the base class. A
 * slot must hold an index from GetDecodingBuffer before it can seek or fetch. SeekSegment then
 * decodes the block under a frame, and FetchFrames drains that block and reads the ones after it.
 * The two formats differ in how they find the frames per block and in DecodeBlock; the factory at
 * the end picks one by format tag.
 */
#include "zel/decoder/DecoderInterface.h"
#include "zel/decoder/wav/AdpcmBlocks.h"
#include "zel/native/ZelNativeSubDecoderKinds.h"
#include "zel/stream/StreamInterface.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zel {
namespace {

// A byte of two 4-bit codes becomes two 16-bit samples, which is 4 bytes. Header bytes yield less,
// so this is an upper bound for a whole block.
constexpr int32_t kDecodedBytesPerBlockByte = 4; // a buffer holds four times a block's bytes

} // namespace

ZelNativeSubDecoderADPCM::ZelNativeSubDecoderADPCM(StreamCursorInterface* cursor, const NativeTables* tables,
                                                   PlaylistSet* playlists)
    : ZelNativeSubDecoder(cursor, tables, playlists) {}

ZelNativeSubDecoderADPCM::~ZelNativeSubDecoderADPCM() {
    Free(block_);
    for (DecodingBuffer& buffer : buffers_)
        Free(buffer.samples);
}

void ZelNativeSubDecoderADPCM::Start(int32_t samplesPerBlock) {
    const NativeAudioFormat& format = tables_->format;
    if (samplesPerBlock < 1 || !IsPlayableSampleRate(format.sampleRate)) return;
    blockAlign_ = format.blockAlign;
    samplesPerBlock_ = samplesPerBlock;
    block_ = static_cast<uint8_t*>(Alloc(blockAlign_));
    bool allocated = block_ != nullptr;
    for (DecodingBuffer& buffer : buffers_) {
        buffer.samples = static_cast<int16_t*>(Alloc(kDecodedBytesPerBlockByte * blockAlign_));
        allocated = allocated && buffer.samples;
    }
    // Set last: until then Channels() stays 0, which marks the format as unplayable. Buffers
    // gained before a failed allocation stay owned here until the destructor.
    if (allocated) SetFormat(format.channels, static_cast<int32_t>(format.sampleRate));
}

void ZelNativeSubDecoderADPCM::Reset() {
    // The decoded frames live outside play_, so they are dropped here too; the next fetch then
    // reads a block.
    ZelNativeSubDecoder::Reset();
    for (DecodingBuffer& buffer : buffers_)
        buffer.available = buffer.consumed = 0;
}

int32_t ZelNativeSubDecoderADPCM::ReadBlock(SegmentState& slot) {
    DecodingBuffer& buffer = buffers_[slot.buffer];
    // Emptied first, so an early return below leaves no stale frames to fetch.
    buffer.available = buffer.consumed = 0;
    const int64_t remaining = static_cast<int64_t>(Segment(slot).byteSize) - slot.byteOffset;
    const auto bytes = static_cast<int32_t>(std::min<int64_t>(blockAlign_, remaining));
    const int64_t at = SegmentStart(slot) + slot.byteOffset;
    if (bytes < 1 || at > std::numeric_limits<int32_t>::max()) return 0;
    // The slots share one cursor, which another slot may have moved; consecutive blocks of a
    // single slot need no seek.
    if (cursor_->Tell() != at && cursor_->Seek(static_cast<int32_t>(at), kSeekStart) != 0) return 0;
    const int32_t read = std::max(cursor_->Read(block_, bytes), 0);
    slot.byteOffset += read;
    const int32_t frames = DecodeBlock(block_, read, buffer.samples);
    // Needs slot.position at the block's first frame. Frames past the segment's end are cut: 1017
    // decoded at position 2034 of 2500 leave 466.
    buffer.available = std::max(std::min(frames, Segment(slot).sampleCount - slot.position), 0);
    return buffer.available;
}

int32_t ZelNativeSubDecoderADPCM::FetchFrames(SegmentState& slot, int16_t* out, int32_t frames) {
    if (slot.buffer < 0) return 0;
    DecodingBuffer& buffer = buffers_[slot.buffer];
    if (buffer.consumed >= buffer.available && ReadBlock(slot) < 1) return 0;
    // May give fewer frames than asked, as a fetch does not cross a block: with 1000 of 1017
    // consumed, a request for 512 gets 17. slot.position is left to the caller.
    const int32_t got = std::min(frames, buffer.available - buffer.consumed);
    std::memcpy(out, buffer.samples + buffer.consumed * channels_,
                static_cast<size_t>(got) * static_cast<size_t>(channels_) * sizeof(int16_t));
    buffer.consumed += got;
    return got;
}

int32_t ZelNativeSubDecoderADPCM::SampleToByteOffset(int32_t frame) const {
    // Divides first, to land on the start of the block: with 1017 frames per 1024-byte block,
    // frame 3000 gives 2 * 1024 = 2048.
    return ClampedByteOffset(static_cast<int64_t>(frame / samplesPerBlock_) * blockAlign_);
}

int32_t ZelNativeSubDecoderADPCM::SeekSegment(int32_t frame, SegmentState& slot) {
    if (frame == -1) frame = slot.regionStart;
    if (frame < 0 || frame >= Segment(slot).sampleCount || slot.buffer < 0) return -1;
    const int32_t block = frame / samplesPerBlock_;
    slot.byteOffset = SampleToByteOffset(frame);
    // ReadBlock measures what is left of the segment from here, so the position is the block's
    // start until the block is decoded. Frame 3000 with 1017 per block: position 2034, then 966
    // frames marked as consumed.
    slot.position = block * samplesPerBlock_;
    ReadBlock(slot);
    buffers_[slot.buffer].consumed = frame - slot.position;
    slot.position = frame;
    return 0;
}

int32_t ZelNativeSubDecoderADPCM::GetDecodingBuffer() {
    for (int32_t n = 0; n < kAdpcmBuffers; ++n) {
        if (play_.bufferInUse[n]) continue;
        play_.bufferInUse[n] = true;
        buffers_[n].available = buffers_[n].consumed = 0;
        return n;
    }
    return -1;
}

void ZelNativeSubDecoderADPCM::ReleaseDecodingBuffer(int32_t index) {
    // A slot without a buffer holds -1, so the slot moves can release without checking.
    if (index < 0 || index >= kAdpcmBuffers) return;
    play_.bufferInUse[index] = false;
    buffers_[index].available = buffers_[index].consumed = 0;
}

void ZelNativeSubDecoderADPCM::SetDecodingBufferToSegmentPosition(SegmentState& slot) {
    // A position outside the segment, or a slot without a buffer, cannot be decoded and ends the
    // slot.
    if (SeekSegment(slot.position, slot) < 0) slot.state = kSlotStopped;
}

void ZelNativeSubDecoderADPCM::MarkRepositions() {
    for (SegmentState* slot : {&play_.evicted, &play_.previous, &play_.current})
        if (slot->IsPlaying()) slot->reposition = true;
}

ZelNativeSubDecoderIMAADPCM::ZelNativeSubDecoderIMAADPCM(StreamCursorInterface* cursor,
                                                         const NativeTables* tables, PlaylistSet* playlists)
    : ZelNativeSubDecoderADPCM(cursor, tables, playlists) {
    const int32_t channels = tables->format.channels;
    const int32_t blockAlign = tables->format.blockAlign;
    // The channel headers must fit the block, or the samples per block would be none.
    if (channels < 1 || channels > kImaMaxChannels || blockAlign < kImaHeaderBytesPerChannel * channels)
        return;
    // A header carries one sample per channel, hence the + 1, and each further byte two. A
    // 1024-byte stereo block with 4 header bytes per channel gives 1016 * 2 / 2 + 1 = 1017 frames.
    Start((blockAlign - kImaHeaderBytesPerChannel * channels) * 2 / channels + 1);
}

int32_t ZelNativeSubDecoderIMAADPCM::DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) {
    return DecodeImaBlock(block, bytes, channels_, out);
}

ZelNativeSubDecoderMSADPCM::ZelNativeSubDecoderMSADPCM(StreamCursorInterface* cursor,
                                                       const NativeTables* tables, PlaylistSet* playlists)
    : ZelNativeSubDecoderADPCM(cursor, tables, playlists) {
    const int32_t channels = tables->format.channels;
    // Reads the tables, since channels_ is still 0 until Start succeeds. The frames per block come
    // from the file here.
    if (!tables->hasMsAdpcmInfo || channels < 1 || channels > kMsMaxChannels ||
        tables->format.blockAlign < kMsHeaderBytesPerChannel * channels)
        return;
    Start(tables->msAdpcm.samplesPerBlock);
}

int32_t ZelNativeSubDecoderMSADPCM::DecodeBlock(const uint8_t* block, int32_t bytes, int16_t* out) {
    return DecodeMsBlock(block, bytes, channels_, tables_->msAdpcm.coefficients,
                         tables_->msAdpcm.coefficientCount, out);
}

ZelNativeSubDecoder* CreateNativeSubDecoder(StreamCursorInterface* cursor, const NativeTables* tables,
                                            PlaylistSet* playlists) {
    switch (tables->format.formatTag) {
    case kNativePcm:
        return new ZelNativeSubDecoderPCM(cursor, tables, playlists);
    case kNativeImaAdpcm:
        return new ZelNativeSubDecoderIMAADPCM(cursor, tables, playlists);
    case kNativeMsAdpcm:
        return new ZelNativeSubDecoderMSADPCM(cursor, tables, playlists);
    default:
        return nullptr;
    }
}

} // namespace zel
