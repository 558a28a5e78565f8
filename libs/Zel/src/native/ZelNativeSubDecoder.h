#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/native/NativeTables.h"
#include "zel/native/SegmentState.h"

#include <algorithm>
#include <cstdint>

namespace zel {

class StreamCursorInterface;

// Plays a native file's segments in three slots (current, previous, evicted), mixes them with their
// delays and Q30 fades, and follows the interactive-music states of the file's tables.
class ZelNativeSubDecoder : public ZelAllocated {
public:
    // The playlists are this player's own copy.
    ZelNativeSubDecoder(StreamCursorInterface* cursor, const NativeTables* tables, PlaylistSet* playlists);
    virtual ~ZelNativeSubDecoder();
    ZelNativeSubDecoder(const ZelNativeSubDecoder&) = delete;
    ZelNativeSubDecoder& operator=(const ZelNativeSubDecoder&) = delete;

    // Zero fields when the file's format cannot be played.
    int32_t Channels() const { return channels_; }
    int32_t SampleRate() const { return sampleRate_; }

    int32_t Decode(void* buffer, int32_t bytes);
    // Runs the player forward without output.
    void Skip(int32_t bytes);
    bool HasData() const { return play_.hasData; }
    virtual void Reset();
    void Save(NativeDecoderState& state) const;
    void Restore(const NativeDecoderState& state);

    // Interactive music (the transitions' own file). True when a rule governs the change, whether it
    // took place at once or waits for its switch point.
    bool SetState(int32_t state);
    bool TransitionPending() const { return play_.pending; }

    // Exposed for the mixing's tests: the slots, and the mix of all active ones into the buffer.
    NativePlayState& Play() { return play_; }
    int32_t MixSlots(int16_t* out, int32_t bytes);

    // The shared mixing accumulator, released when the engine shuts down.
    static void ReleaseSharedAccumulator();

protected:
    // Frames of the slot copied to out, at most `frames`; 0 when its data has ended.
    virtual int32_t FetchFrames(SegmentState& slot, int16_t* out, int32_t frames) = 0;
    virtual int32_t SampleToByteOffset(int32_t frame) const = 0;
    // -1 when the frame is beyond the segment.
    virtual int32_t SeekSegment(int32_t frame, SegmentState& slot) = 0;
    virtual int32_t GetDecodingBuffer() { return -1; }
    virtual void ReleaseDecodingBuffer(int32_t) {}
    virtual void SetDecodingBufferToSegmentPosition(SegmentState&) {}
    // After a restore, or a skip: the ADPCM kinds decode the block under each playing slot again.
    virtual void MarkRepositions() {}

    // Byte offsets past what a stream can hold read nothing.
    static int32_t ClampedByteOffset(int64_t bytes) {
        return static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
    }
    void SetFormat(int32_t channels, int32_t sampleRate) {
        channels_ = channels;
        sampleRate_ = sampleRate;
    }
    const NativeSegment& Segment(const SegmentState& slot) const {
        return tables_->segments[static_cast<size_t>(slot.segment)];
    }
    const CueList& Cues(int32_t segment) const { return tables_->cues[static_cast<size_t>(segment)]; }
    int64_t SegmentStart(const SegmentState& slot) const {
        return static_cast<int64_t>(tables_->dataOffset) + Segment(slot).byteOffset;
    }

    StreamCursorInterface* cursor_;
    const NativeTables* tables_;
    PlaylistSet* playlists_;
    NativePlayState play_;
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;

private:
    int32_t FrameBytes() const { return channels_ * 2; }
    int32_t DecodeSegment(int16_t* out, int32_t frames, SegmentState& slot);
    int32_t DecodeCurrent(int16_t* out, int32_t frames);
    void PassRegionEnd(SegmentState& slot);
    void AddWithFade(SegmentState& slot, const int16_t* samples, int32_t frames, int32_t* sum);
    void CleanUp(SegmentState& slot);

    // Interactive music.
    void Advance();
    const TransitionRule* Rule(int32_t index) const;
    void ChooseWithKeptPosition(const TransitionRule& rule, PlaylistElement& next);
    void MoveCurrentToPrevious(const TransitionRule* rule);
    void Evict(const TransitionRule* rule);
    void StartCurrent(const PlaylistElement& request, const TransitionRule* rule);
    void SetFadeIn(const TransitionRule& rule, const PlaylistElement& request);
    void RemoveSlot(SegmentState& slot);
    int32_t Frames(float seconds) const;

    uint8_t* skipBuffer_ = nullptr;
};

// The sub-decoder of the format tag, or null for another tag; check its channels for a usable format.
ZelNativeSubDecoder* CreateNativeSubDecoder(StreamCursorInterface* cursor, const NativeTables* tables,
                                            PlaylistSet* playlists);

} // namespace zel
