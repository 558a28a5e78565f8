// ZelNativeSubDecoder, part: interactive-music states, transitions and the moves between the slots.
#include "zel/native/ZelNativeSubDecoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zel {
namespace {

// SetState makes any type but kSyncNow wait for the same switch point; the type then decides where
// the fades are anchored. A value not listed here anchors the fade-out at the current position.
enum SyncType : uint32_t { kSyncNow = 0, kSyncNextCue = 4, kSyncNextLateCue = 5, kSyncLoopEnd = 6 };
constexpr uint32_t kKeepPosition = 1;
// Starts a segment at cue 0, ahead of its entry at cue 1, so that the stretch between them
// overlaps the outgoing segment.
constexpr int32_t kFromFrameZero = 1;
constexpr int32_t kEvictionFrames = 256;
constexpr size_t kFirstLateCue = 3;
// 2^28, so that up to seven such values still add up to less than INT32_MAX.
constexpr double kMostRuleFrames = 1 << 28;

// The last frame a fade may run to: the last cue for end select 1, else cue 2.
int32_t FadeEnd(const CueList& cues, uint32_t endSelect) {
    // Inclusive, which is why callers add 1 when they count frames. Cue lists need at least three
    // entries.
    return endSelect == 1 ? cues.back() : cues[2];
}

// A negative delay shortens the fade instead.
void FoldNegativeDelay(int32_t& delay, int32_t& length) {
    if (delay >= 0) return;
    // A delay of -300 with a length of 1000 leaves 700 frames; a delay of -1200 leaves 0, which
    // callers treat as no fade.
    length = std::max(length + delay, 0);
    delay = 0;
}

} // namespace

int32_t ZelNativeSubDecoder::Frames(float seconds) const {
    // A rule's times come from the file: a time that is no number counts as none, and a huge one is held
    // where the sums of frames made from it still fit.
    const double frames = static_cast<double>(static_cast<float>(sampleRate_) * seconds);
    if (std::isnan(frames)) return 0;
    return static_cast<int32_t>(std::min(std::max(frames, -kMostRuleFrames), kMostRuleFrames));
}

const TransitionRule* ZelNativeSubDecoder::Rule(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(tables_->rules.size())
               ? &tables_->rules[static_cast<size_t>(index)]
               : nullptr;
}

bool ZelNativeSubDecoder::SetState(int32_t state) {
    // A new request replaces one that is still waiting.
    play_.pending = false;
    play_.targetState = state;
    int32_t rule = play_.currentRule;
    const bool hasCurrent = play_.currentState >= 0;
    if (hasCurrent) {
        const TransitionParams params = tables_->Transition(play_.currentState, state);
        rule = params.ruleIndex;
        play_.currentRule = rule;
        play_.restart = params.restart != 0;
    }
    play_.targetPlaylist = state >= 0 && state < tables_->StateCount()
                               ? tables_->statePlaylists[static_cast<size_t>(state)]
                               : -1;
    const TransitionRule* found = Rule(rule);
    if (found) {
        play_.pending = true;
        const Playlist* target = playlists_->At(play_.targetPlaylist);
        const PlaylistElement* next = target ? target->Peek() : nullptr;
        if (found->syncType != kSyncNow && next && play_.current.segment >= 0) {
            const int32_t entry = next->startFrom == kFromFrameZero ? Cues(next->segment)[1] : 0;
            // Placed so that the next segment's cue 1 falls on this one's cue 2: with cue 2 at
            // 96000 and an entry of 4800, the switch comes at 91200. Without the early start it
            // comes at 96000 itself.
            play_.switchPoint = Cues(play_.current.segment)[2] - entry;
            return true;
        }
    } else if (hasCurrent) {
        return false; // the change comes at the current element's natural end
    }
    // Reached when there is no state yet, the rule switches at once, or there is nothing to
    // synchronise with.
    Advance();
    return found != nullptr;
}

void ZelNativeSubDecoder::ChooseWithKeptPosition(const TransitionRule& rule, PlaylistElement& next) {
    NativePlayState& p = play_;
    bool outgoingIsPrevious = false;
    // With two segments sounding, picks the one whose position is carried over. After an earlier
    // kept position that is the louder one; otherwise the previous slot wins while the current one
    // is still before its cue 1.
    if (p.activeSlots >= 2) {
        const bool keptBefore = p.currentRequest.mode == static_cast<int32_t>(kKeepPosition);
        outgoingIsPrevious = keptBefore
                                 ? p.currentState != p.targetState && p.current.volume < p.previous.volume
                                 : p.currentRequest.startFrom == kFromFrameZero && p.current.segment >= 0 &&
                                       p.current.position < Cues(p.current.segment)[1];
    }
    Playlist* target = playlists_->At(p.targetPlaylist);
    if (!outgoingIsPrevious) {
        const Playlist* source = playlists_->At(p.currentPlaylist);
        if (target && source) target->CopyProgressFrom(*source);
    } else {
        Playlist* source = playlists_->At(p.previousPlaylist);
        // When both segments came from one playlist, its progress belongs to the newer one, so
        // Undo runs before the copy.
        if (source && p.previousPlaylist == p.currentPlaylist) source->Undo();
        if (target && source) target->CopyProgressFrom(*source);
        std::swap(p.current, p.previous);
        // The kinds are swapped back, because a kind names the slot and not the segment in it.
        std::swap(p.current.kind, p.previous.kind);
    }
    // Takes the target's current element, not its next, to match the progress just copied.
    const PlaylistElement* current = target ? target->Current() : nullptr;
    if (current) next = *current;
    // Without a fade-out no other slot may keep sounding. Advance relies on the lowered count to
    // replace the current slot in place.
    if (rule.fadeOut <= 0.0f) {
        RemoveSlot(p.previous);
        RemoveSlot(p.evicted);
    }
}

void ZelNativeSubDecoder::RemoveSlot(SegmentState& slot) {
    // Keeps a slot that is no longer playing from being counted off again. Its buffer stays with
    // it until a slot move releases it.
    if (!slot.IsPlaying()) return;
    slot.state = kSlotRemoved;
    --play_.activeSlots;
}

void ZelNativeSubDecoder::Advance() {
    NativePlayState& p = play_;
    p.pending = false;
    PlaylistElement next;
    const TransitionRule* rule = nullptr;
    Playlist* target = playlists_->At(p.targetPlaylist);
    // Within one state, at the first state, or without a rule, the playlist simply goes on and
    // rule stays null for the steps below.
    if (p.currentState == p.targetState || p.currentState < 0 || !Rule(p.currentRule)) {
        const PlaylistElement* found = target ? target->GetNext() : nullptr;
        if (found) next = *found;
    } else {
        rule = Rule(p.currentRule);
        if (rule->mode == kKeepPosition) {
            ChooseWithKeptPosition(*rule, next);
        } else {
            if (p.restart && target) {
                target->Restart();
                p.restart = 0;
            }
            const PlaylistElement* found = target ? target->GetNext() : nullptr;
            if (found) next = *found;
        }
        // The rule overrides the element's own values; StartCurrent reads them, and so does the
        // next change through currentRequest.
        next.mode = static_cast<int32_t>(rule->mode);
        next.startFrom = static_cast<int32_t>(rule->startFrom);
    }
    if (next.segment >= 0) {
        if (p.activeSlots == 0) {
            p.activeSlots = 1;
        } else {
            // Tells whether the outgoing segment must sound on beside the new one. If not, and it
            // is alone, StartCurrent overwrites it.
            const bool further = rule ? rule->syncType != kSyncNow || rule->fadeOut > 0.0f
                                      : p.currentRequest.tail != 0 || next.startFrom == kFromFrameZero;
            if (further) p.activeSlots = std::min(p.activeSlots + 1, kSlotCount);
            // Evict comes first, as MoveCurrentToPrevious overwrites the previous slot. Going from
            // two active slots to three, previous becomes evicted and then current becomes
            // previous.
            if (p.activeSlots == kSlotCount) Evict(rule);
            if (p.activeSlots >= 2) MoveCurrentToPrevious(rule);
        }
    }
    StartCurrent(next, rule);
    // Recorded last, since the choice and the moves above still read the outgoing state and
    // request.
    p.previousState = p.currentState;
    p.currentState = p.targetState;
    p.previousPlaylist = p.currentPlaylist;
    p.currentPlaylist = p.targetPlaylist;
    p.previousRequest = p.currentRequest;
    p.currentRequest = next;
    p.previousRule = p.currentRule;
}

void ZelNativeSubDecoder::MoveCurrentToPrevious(const TransitionRule* rule) {
    NativePlayState& p = play_;
    ReleaseDecodingBuffer(p.previous.buffer);
    p.previous = p.current;
    p.previous.kind = kSlotPrevious;
    // The buffer went along with the copy, so the current slot must give it up or both would
    // decode into it. The other fields stay, and a kept position is read from them.
    p.current.buffer = -1;
    SegmentState& slot = p.previous;
    if (slot.segment < 0) return;
    int32_t length = rule ? Frames(rule->fadeOut) : 0;
    if (rule && length > 0) {
        const CueList& cues = Cues(slot.segment);
        slot.tail = static_cast<int32_t>(rule->endSelect);
        int32_t sync = slot.position;
        auto firstCueAfter = [&](size_t from) {
            for (size_t n = from; n < cues.size(); ++n)
                if (cues[n] > slot.position) return cues[n];
            return slot.position;
        };
        if (rule->syncType == kSyncNextCue) sync = firstCueAfter(0);
        if (rule->syncType == kSyncNextLateCue) sync = firstCueAfter(kFirstLateCue);
        if (rule->syncType == kSyncLoopEnd) sync = cues[2];
        // Counted from the current position: at frame 40000 with the sync at 48000, a fade-out
        // delay of -2400 frames gives 5600.
        int32_t delay = Frames(rule->fadeOutDelay) + (rule->syncType != kSyncNow ? sync - slot.position : 0);
        FoldNegativeDelay(delay, length);
        // A segment with more passes to come can loop while it fades, so its fade is not bound to
        // a cue and its play count stays.
        const bool keepsPlaying = rule->syncType == kSyncNow && slot.playsLeft != 1;
        if (!keepsPlaying) length = std::min(length, FadeEnd(cues, rule->endSelect) - sync + 1);
        if (length > 0) {
            // A running fade continues from its present volume, which avoids a jump.
            const int32_t from = slot.fadeLeft == 0 ? kFullVolume : slot.volume;
            slot.volume = from;
            slot.delay = delay;
            slot.fadeLength = slot.fadeLeft = length;
            // The division drops the remainder: 1000 over 300 frames steps by -3 and would end at
            // 100, so the steps alone need not reach zero.
            slot.fadeStep = -from / length;
            if (keepsPlaying) return;
            slot.state = kSlotFinishing;
            slot.playCount = slot.playsLeft = 1;
            return;
        }
    }
    // No fade, or no frames left for one: the segment plays its last pass to the end at full
    // volume.
    slot.delay = slot.fadeLength = slot.fadeLeft = slot.fadeStep = 0;
    slot.state = kSlotFinishing;
    slot.playCount = slot.playsLeft = 1;
}

void ZelNativeSubDecoder::Evict(const TransitionRule* rule) {
    NativePlayState& p = play_;
    ReleaseDecodingBuffer(p.evicted.buffer);
    p.evicted = p.previous;
    p.evicted.kind = kSlotEvicted;
    p.previous.buffer = -1;
    SegmentState& slot = p.evicted;
    if (slot.segment < 0) return;
    if (slot.state == kSlotPlaying) slot.state = kSlotFinishing;
    // Without a rule, a running fade keeps its remaining length, and a slot without one gets a
    // short fade.
    int32_t length = rule ? Frames(rule->fadeOut) : (slot.fadeLeft > 0 ? slot.fadeLeft : kEvictionFrames);
    const int32_t from = slot.fadeLeft > 0 ? slot.volume : kFullVolume;
    const CueList& cues = Cues(slot.segment);
    // The fade starts at once and must fit before the end: at 47900 with the end at 48000, 101
    // frames remain of 256.
    length = std::min(length, FadeEnd(cues, static_cast<uint32_t>(slot.tail)) - slot.position + 1);
    if (length < 1) {
        slot.state = kSlotStopped; // nothing left to fade
        return;
    }
    slot.volume = from;
    slot.delay = 0;
    slot.fadeLength = slot.fadeLeft = length;
    slot.fadeStep = -from / length;
}

void ZelNativeSubDecoder::StartCurrent(const PlaylistElement& request, const TransitionRule* rule) {
    SegmentState& slot = play_.current;
    if (request.segment < 0) {
        // Nothing follows, so the segment now in the slot finishes its pass and no switch is
        // planned.
        slot.playCount = slot.playsLeft = 1;
        slot.state = kSlotFinishing;
        play_.switchPoint = kNoSwitchPoint;
        return;
    }
    const CueList& cues = Cues(request.segment);
    if (request.mode == static_cast<int32_t>(kKeepPosition) && slot.segment >= 0) {
        slot.segment = request.segment;
        // The new segment may be shorter than the old one, so position and region are held within
        // it. Play counts and tail carry over.
        slot.position = std::min(slot.position, Segment(slot).sampleCount - 1);
        slot.regionEnd = std::min(slot.regionEnd, cues.back());
        slot.regionStart = std::min(slot.regionStart, slot.regionEnd);
        slot.byteOffset = SampleToByteOffset(slot.position);
        if (!slot.IsPlaying()) slot.state = kSlotPlaying;
    } else {
        slot.segment = request.segment;
        slot.regionStart = request.startFrom == kFromFrameZero ? cues[0] : cues[1];
        slot.regionEnd = cues[2];
        slot.playCount = slot.playsLeft = request.playCount;
        slot.tail = request.tail;
        slot.position = slot.regionStart;
        if (play_.leadIn < 0) {
            // The switch came late: the new segment starts that far in.
            slot.position = static_cast<int32_t>(
                std::min<int64_t>(static_cast<int64_t>(slot.regionStart) - play_.leadIn, slot.regionEnd));
            play_.leadIn = 0;
        }
        slot.byteOffset = SampleToByteOffset(slot.position);
        slot.state = kSlotPlaying;
    }
    // Empty after a move to previous; a slot replaced in place keeps its buffer.
    if (slot.buffer < 0) slot.buffer = GetDecodingBuffer();
    // The buffer, new or kept, does not yet hold the block under the new position.
    slot.reposition = true;
    slot.delay = slot.fadeLength = slot.fadeLeft = slot.fadeStep = 0;
    if (rule) SetFadeIn(*rule, request);
    // Start of the fade-in. Without a fade this does not mean silence to the slot moves, which
    // take fadeLeft 0 as full volume.
    slot.volume = 0;

    const Playlist* target = playlists_->At(play_.targetPlaylist);
    const PlaylistElement* following = target ? target->Peek() : nullptr;
    // A switch can be planned only on the last pass and with an element to follow.
    if (slot.playsLeft != 1 || !following) {
        play_.switchPoint = kNoSwitchPoint;
    } else if (following->startFrom == kFromFrameZero) {
        // Lets the following segment's cue 1 meet this one's cue 2, as in SetState.
        play_.switchPoint = cues[2] - Cues(following->segment)[1];
    } else if (request.tail != 0) {
        play_.switchPoint = cues[2];
    }
}

void ZelNativeSubDecoder::SetFadeIn(const TransitionRule& rule, const PlaylistElement& request) {
    SegmentState& slot = play_.current;
    int32_t length = Frames(rule.fadeIn);
    if (length <= 0) return;
    const CueList& cues = Cues(slot.segment);
    const bool fromZero = request.startFrom == kFromFrameZero;
    int32_t delay = 0;
    // Aims the end of the fade at fadeInEnd, measured from cue 1 for a loop-end sync and from the
    // start for an immediate one. A 1000-frame fade with fadeInEnd 0 and cue 1 at 4800, started
    // from frame zero with no leadIn, waits 3800 frames.
    if (rule.syncType == kSyncLoopEnd)
        delay = play_.leadIn + Frames(rule.fadeInEnd) + (fromZero ? cues[1] : 0) - length;
    else if (rule.syncType == kSyncNow)
        delay = Frames(rule.fadeInEnd - rule.fadeIn);
    // For an immediate switch with fadeIn 0.5 s and fadeInEnd 0.25 s at 48000 Hz, the delay of
    // -12000 cuts the 24000 frames to 12000.
    FoldNegativeDelay(delay, length);
    // On a single pass the fade must end with the segment; with more passes it may run across the
    // loop.
    if (slot.playsLeft == 1) {
        const int32_t start = rule.syncType == kSyncLoopEnd && !fromZero ? cues[1] : slot.position;
        length = std::min(length, FadeEnd(cues, rule.endSelect) - start + 1);
    }
    if (length <= 0) return; // no fade over no frames
    slot.delay = delay;
    slot.fadeLength = slot.fadeLeft = length;
    slot.fadeStep = kFullVolume / length;
}

} // namespace zel
