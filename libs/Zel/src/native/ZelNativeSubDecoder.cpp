/*
 * Produces interleaved 16-bit audio from up to three slots: the current segment, the previous one
 * and an evicted one. Decode first handles a due switch point, then either decodes a lone slot
 * straight into the output or mixes several through a shared 32-bit accumulator, and finally
 * clears slots that stopped. DecodeSegment fetches frames up to the end of a slot's region, where
 * PassRegionEnd repeats the region, extends it or calls Advance. Playback progress lives in play_
 * and in the playlists, so Save and Restore must copy both.
 */
#include "zel/native/ZelNativeSubDecoder.h"

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

constexpr int32_t kSkipBufferBytes = 4096;
constexpr int32_t kQ15Shift = 15;

// One accumulator for every native player of the program: they are all decoded on one thread.
int32_t* g_accumulator = nullptr;
// Counted in single samples, that is frames times channels.
int32_t g_accumulatorSamples = 0;

// The old buffer is freed only after the new one exists, so a failed allocation leaves it usable.
// Its contents are not carried over, as MixSlots clears what it uses.
bool GrowAccumulator(int32_t samples) {
    if (samples <= g_accumulatorSamples) return true;
    auto* grown = static_cast<int32_t*>(Alloc(samples * static_cast<int32_t>(sizeof(int32_t))));
    if (!grown) return false;
    Free(g_accumulator);
    g_accumulator = grown;
    g_accumulatorSamples = samples;
    return true;
}

int16_t Saturate(int32_t value) {
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(value, INT16_MIN), INT16_MAX));
}

} // namespace

// The cursor, tables and playlists are not freed by the destructor, so they must outlive this
// object's use of them. Without a skip buffer, Skip returns at once.
ZelNativeSubDecoder::ZelNativeSubDecoder(StreamCursorInterface* cursor, const NativeTables* tables,
                                         PlaylistSet* playlists)
    : cursor_(cursor), tables_(tables), playlists_(playlists),
      skipBuffer_(static_cast<uint8_t*>(Alloc(kSkipBufferBytes))) {}

ZelNativeSubDecoder::~ZelNativeSubDecoder() {
    Free(skipBuffer_);
}

// Zeroing the size along with the pointer makes the next mix allocate again.
void ZelNativeSubDecoder::ReleaseSharedAccumulator() {
    Free(g_accumulator);
    g_accumulator = nullptr;
    g_accumulatorSamples = 0;
}

// No slot is active afterwards, so Decode returns 0 until one is started.
void ZelNativeSubDecoder::Reset() {
    playlists_->RestartAll();
    play_ = NativePlayState();
}

// Copies progress into the state's own playlist set instead of cloning, which would draw new
// random picks.
void ZelNativeSubDecoder::Save(NativeDecoderState& state) const {
    state.playlists.CopyProgressFrom(*playlists_);
    state.play = play_;
}

void ZelNativeSubDecoder::Restore(const NativeDecoderState& state) {
    playlists_->CopyProgressFrom(state.playlists);
    play_ = state.play;
    // The slots' positions have just jumped, so their decoding buffers no longer match them.
    MarkRepositions();
}

// Returns the bytes produced, in whole frames; a request smaller than one frame gives 0.
int32_t ZelNativeSubDecoder::Decode(void* buffer, int32_t bytes) {
    if (channels_ < 1 || bytes < FrameBytes()) return 0;
    auto* out = static_cast<int16_t*>(buffer);
    const int32_t frames = bytes / FrameBytes();
    // With the switch point at 5000, the position at 4800 and 512 frames asked, the switch falls
    // 200 frames into this buffer, and leadIn becomes 200. The subtraction is done in 64 bits so
    // it cannot overflow.
    const int64_t toSwitch = static_cast<int64_t>(play_.switchPoint) - play_.current.position;
    if (play_.switchPoint != kNoSwitchPoint && toSwitch < frames) {
        play_.leadIn = static_cast<int32_t>(std::max<int64_t>(toSwitch, -INT32_MAX));
        Advance();
    }
    int32_t produced = 0;
    // A lone slot still fading in also takes the mixing path, since only AddWithFade applies gain.
    if (play_.activeSlots >= 2 || (play_.activeSlots == 1 && play_.current.fadeLeft > 0)) {
        produced = MixSlots(out, frames * FrameBytes());
    } else if (play_.activeSlots == 1) {
        play_.leadIn = 0; // the lone slot plays straight into the output
        produced = DecodeSegment(out, frames, play_.current) * FrameBytes();
    }
    // Runs after decoding, because slots are only marked as stopped there while activeSlots is
    // still needed to choose the path.
    CleanUp(play_.evicted);
    CleanUp(play_.previous);
    CleanUp(play_.current);
    return produced;
}

// Decodes into a scratch buffer and drops the result, so fades, loops and playlists advance as
// they do in playback. Chunks hold whole frames: with 12-byte frames, 4096 is rounded down to
// 4092.
void ZelNativeSubDecoder::Skip(int32_t bytes) {
    if (!skipBuffer_ || channels_ < 1) return;
    const int32_t chunk = kSkipBufferBytes / FrameBytes() * FrameBytes();
    while (bytes >= FrameBytes()) {
        const int32_t wanted = std::min(bytes, chunk) / FrameBytes() * FrameBytes();
        if (Decode(skipBuffer_, wanted) < 1) break;
        bytes -= wanted;
    }
    MarkRepositions();
}

// Only a stopped slot lowers activeSlots; a removed one is cleared without being counted. MakeIdle
// then keeps a further call from counting the slot twice.
void ZelNativeSubDecoder::CleanUp(SegmentState& slot) {
    if (slot.state != kSlotRemoved && slot.state != kSlotStopped) return;
    ReleaseDecodingBuffer(slot.buffer);
    if (slot.state == kSlotStopped) --play_.activeSlots;
    if (slot.kind == kSlotCurrent) play_.hasData = false;
    slot.MakeIdle();
}

void ZelNativeSubDecoder::PassRegionEnd(SegmentState& slot) {
    // The count before this pass tells the first pass (equal to playCount) and the last one (1)
    // apart.
    const int32_t before = slot.playsLeft;
    CountDown(slot.playsLeft);
    const CueList& cues = Cues(slot.segment);
    // Only the first pass may include an intro: with playCount 3, passes two and three start at
    // cue 1.
    if (slot.playCount > 1 && slot.playCount == before) slot.regionStart = cues[1];
    if (before == 1) {
        // Moving the end out to the last cue lets the tail play, as the position is then no longer
        // past regionEnd.
        if (slot.tail == 1) slot.regionEnd = cues.back();
        // slot is a reference to the current slot, so the tests below see whatever Advance left in
        // it.
        if (slot.kind == kSlotCurrent) Advance();
    }
    // A finishing slot stops here unless its region was extended. A playing one goes back for its
    // next pass, and a failed seek stops it.
    if (slot.state == kSlotFinishing && slot.position > slot.regionEnd) {
        slot.state = kSlotStopped;
    } else if (slot.state == kSlotPlaying && slot.playsLeft != 0) {
        if (SeekSegment(-1, slot) < 0) slot.state = kSlotStopped;
    }
}

// Can cross several region ends in one call, and returns fewer frames than asked when the slot
// stops.
int32_t ZelNativeSubDecoder::DecodeSegment(int16_t* out, int32_t frames, SegmentState& slot) {
    int32_t delivered = 0;
    while (delivered < frames && slot.IsPlaying() && slot.segment >= 0) {
        if (slot.reposition) {
            SetDecodingBufferToSegmentPosition(slot);
            slot.reposition = false;
        }
        // The position may be past the end before anything is fetched, which would make the wanted
        // count below zero or negative.
        if (slot.position > slot.regionEnd) {
            PassRegionEnd(slot);
            continue;
        }
        // regionEnd is inclusive, hence the 1: from position 990 to end 999 there are 10 frames.
        const int32_t wanted = std::min(frames - delivered, slot.regionEnd - slot.position + 1);
        const int32_t got = FetchFrames(slot, out + delivered * channels_, wanted);
        // Without new frames the loop would never finish, so the slot stops.
        if (got < 1) {
            slot.state = kSlotStopped;
            break;
        }
        slot.position += got;
        delivered += got;
        // Handled at once even when the buffer is full, so looping or advancing does not wait for
        // the next call.
        if (slot.position > slot.regionEnd) PassRegionEnd(slot);
    }
    // An evicted slot gets one buffer only.
    if (slot.kind == kSlotEvicted) slot.state = kSlotStopped;
    return delivered;
}

// The silent frames count as delivered. With leadIn 200 and 512 frames, 200 are zeroed and up to
// 312 decoded; a negative leadIn adds no silence.
int32_t ZelNativeSubDecoder::DecodeCurrent(int16_t* out, int32_t frames) {
    const int32_t silent = std::min(std::max(play_.leadIn, 0), frames);
    std::memset(out, 0, static_cast<size_t>(silent * FrameBytes()));
    play_.leadIn = 0;
    return silent + DecodeSegment(out + silent * channels_, frames - silent, play_.current);
}

// Adds a slot in three stretches: delay, fade, rest. With 512 frames, a delay of 100 and 300 fade
// frames, a fade-in is silent for 100, rises over 300 and plays the last 112 in full. A fade-out
// plays 100 in full, falls over 300 and then stops.
void ZelNativeSubDecoder::AddWithFade(SegmentState& slot, const int16_t* samples, int32_t frames,
                                      int32_t* sum) {
    auto addFull = [&](int32_t from, int32_t to) {
        for (int32_t n = from * channels_; n < to * channels_; ++n)
            sum[n] += samples[n];
    };
    int32_t at = std::min(slot.delay, frames);
    if (at > 0 && slot.fadeStep < 0) addFull(0, at); // a fade-out waits at full level, a fade-in in silence
    slot.delay = std::max(slot.delay - frames, 0);
    if (slot.fadeLeft > 0 && at < frames) {
        const int32_t atHand = frames - at;
        // An evicted slot is silent by the end of this buffer.
        if (slot.kind == kSlotEvicted && slot.fadeLeft > atHand) slot.fadeStep = -slot.volume / atHand;
        const int32_t faded = std::min(slot.fadeLeft, atHand);
        for (int32_t frame = at; frame < at + faded; ++frame) {
            // Volume is Q30, so this shift gives a Q15 gain: full volume becomes 32768, which
            // leaves a sample unchanged. The product still fits in 32 bits.
            const int32_t gain = slot.volume >> kQ15Shift;
            for (int32_t c = 0; c < channels_; ++c) {
                const int32_t n = frame * channels_ + c;
                sum[n] += (samples[n] * gain) >> kQ15Shift;
            }
            // Stepped once per frame, so all channels share the same gain.
            slot.volume += slot.fadeStep;
        }
        slot.fadeLeft -= faded;
        at += faded;
    }
    if (slot.fadeLeft == 0) {
        // Read before the reset below clears fadeStep. A slot without a fade has step 0 and is
        // added in full.
        const bool fadedOut = slot.fadeStep < 0;
        slot.delay = slot.fadeLength = slot.fadeStep = slot.volume = 0;
        if (fadedOut)
            slot.state = kSlotStopped;
        else
            addFull(at, frames);
    }
    if (slot.kind == kSlotEvicted) slot.state = kSlotStopped;
}

// Uses out as scratch space for each slot in turn and writes the final mix over it at the end.
int32_t ZelNativeSubDecoder::MixSlots(int16_t* out, int32_t bytes) {
    const int32_t frames = bytes / FrameBytes();
    const int32_t samples = frames * channels_;
    if (!GrowAccumulator(samples)) {
        play_.evicted.state = play_.previous.state = play_.current.state = kSlotStopped;
        return 0;
    }
    std::fill(g_accumulator, g_accumulator + samples, 0);
    int32_t produced = 0;
    for (SegmentState* slot : {&play_.evicted, &play_.previous}) {
        if (!slot->IsPlaying()) continue;
        const int32_t got = DecodeSegment(out, frames, *slot);
        AddWithFade(*slot, out, got, g_accumulator);
        produced = std::max(produced, got);
    }
    // The current slot comes last: its decoding can call Advance, and by then the two older slots
    // are already summed.
    const int32_t got = DecodeCurrent(out, frames);
    AddWithFade(play_.current, out, got, g_accumulator);
    produced = std::max(produced, got);
    // Covers the whole buffer, so frames beyond those produced are silent instead of holding
    // leftover scratch data. Clipping waits until here so that opposite peaks can cancel in the
    // sum.
    for (int32_t n = 0; n < samples; ++n)
        out[n] = Saturate(g_accumulator[n]);
    return produced * FrameBytes();
}

} // namespace zel
