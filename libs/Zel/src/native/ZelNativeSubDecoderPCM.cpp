/*
 * Serves 16-bit PCM segments by reading whole frames from the stream straight into the caller's
 * buffer. Each slot carries its own byte offset; a seek changes only the slot, and the next fetch
 * moves the cursor if it stands elsewhere. The offset arithmetic rests on the block size set by
 * the constructor.
 */
#include "zel/decoder/DecoderInterface.h"
#include "zel/native/ZelNativeSubDecoderKinds.h"
#include "zel/stream/StreamInterface.h"

#include <algorithm>
#include <limits>

namespace zel {

namespace {

constexpr int32_t kBytesPerSample = 2;

} // namespace

ZelNativeSubDecoderPCM::ZelNativeSubDecoderPCM(StreamCursorInterface* cursor, const NativeTables* tables,
                                               PlaylistSet* playlists)
    : ZelNativeSubDecoder(cursor, tables, playlists) {
    const NativeAudioFormat& format = tables->format;
    // A frame is one 16-bit sample of every channel; any other block align is no PCM we can play.
    if (format.channels < 1 || format.channels > kNativeMaxChannels ||
        !IsPlayableSampleRate(format.sampleRate) || format.blockAlign != format.channels * kBytesPerSample)
        return;
    blockAlign_ = format.blockAlign;
    SetFormat(format.channels, static_cast<int32_t>(format.sampleRate));
}

int32_t ZelNativeSubDecoderPCM::FetchFrames(SegmentState& slot, int16_t* out, int32_t frames) {
    const int64_t remaining = static_cast<int64_t>(Segment(slot).byteSize) - slot.byteOffset;
    const int64_t bytes = std::min<int64_t>(static_cast<int64_t>(frames) * blockAlign_, remaining);
    const int64_t at = SegmentStart(slot) + slot.byteOffset;
    // Less than one frame left ends the segment. Seek takes a 32-bit offset, so a start beyond
    // that range yields no frames.
    if (bytes < blockAlign_ || at > std::numeric_limits<int32_t>::max()) return 0;
    if (cursor_->Tell() != at && cursor_->Seek(static_cast<int32_t>(at), kSeekStart) != 0) return 0;
    // Rounds down to whole frames: with 4-byte frames, 10 remaining bytes become 8.
    const int32_t wanted = static_cast<int32_t>(bytes) / blockAlign_ * blockAlign_;
    const int32_t got = std::max(cursor_->Read(out, wanted), 0) / blockAlign_;
    // Counts whole frames only. If 7 bytes arrive with 4-byte frames, the offset grows by 4 and
    // the next fetch seeks back.
    slot.byteOffset += got * blockAlign_;
    return got;
}

int32_t ZelNativeSubDecoderPCM::SampleToByteOffset(int32_t frame) const {
    return ClampedByteOffset(static_cast<int64_t>(frame) * blockAlign_);
}

int32_t ZelNativeSubDecoderPCM::SeekSegment(int32_t frame, SegmentState& slot) {
    // -1 stands for the slot's region start, which then passes the same range check.
    if (frame == -1) frame = slot.regionStart;
    if (frame < 0 || frame >= Segment(slot).sampleCount) return -1;
    slot.byteOffset = SampleToByteOffset(frame);
    slot.position = frame;
    return 0; // the next read seeks the stream there
}

} // namespace zel
