#pragma once

#include "zel/native/Playlist.h"

#include <cstdint>

namespace zel {

enum SlotKind : int32_t { kSlotCurrent = 1, kSlotPrevious = 2, kSlotEvicted = 3 };
enum SlotState : int32_t {
    kSlotRemoved = 0,
    kSlotStopped = 1,
    kSlotIdle = 2,
    kSlotPlaying = 3,
    kSlotFinishing = 4
};

constexpr int32_t kFullVolume = 0x40000000; // Q30
constexpr int32_t kNoSwitchPoint = -1;

// One of the segment player's three slots.
struct SegmentState {
    int32_t segment = -1;
    int32_t kind = kSlotCurrent;
    int32_t byteOffset = 0;
    int32_t position = 0; // next frame delivered
    int32_t regionStart = 0;
    int32_t regionEnd = 0; // inclusive
    int32_t playCount = 1; // 0: endless
    int32_t playsLeft = 1;
    int32_t tail = 0;
    int32_t state = kSlotIdle;
    int32_t delay = 0;
    int32_t fadeLength = 0;
    int32_t fadeLeft = 0;
    int32_t fadeStep = 0;
    int32_t volume = 0;
    int32_t buffer = -1; // decoding buffer of the ADPCM kinds
    bool reposition = false;

    static SegmentState OfKind(int32_t slotKind) {
        SegmentState slot;
        slot.kind = slotKind;
        return slot;
    }
    bool IsPlaying() const { return state == kSlotPlaying || state == kSlotFinishing; }
    void MakeIdle() {
        const int32_t keptKind = kind;
        *this = SegmentState();
        kind = keptKind;
    }
};

constexpr int32_t kSlotCount = 3;
constexpr int32_t kAdpcmBuffers = 3;

// Everything of the segment player a rewind must be able to go back to, but the playlists' progress.
struct NativePlayState {
    int32_t previousState = -1;
    int32_t currentState = -1;
    int32_t targetState = -1;
    bool pending = false;
    int32_t previousPlaylist = -1;
    int32_t currentPlaylist = -1;
    int32_t targetPlaylist = -1;
    int32_t restart = 1;
    PlaylistElement previousRequest;
    PlaylistElement currentRequest;
    PlaylistElement nextRequest;
    int32_t previousRule = -1;
    int32_t currentRule = -1;
    int32_t activeSlots = 0;
    SegmentState evicted = SegmentState::OfKind(kSlotEvicted);
    SegmentState previous = SegmentState::OfKind(kSlotPrevious);
    SegmentState current = SegmentState::OfKind(kSlotCurrent);
    int32_t switchPoint = kNoSwitchPoint;
    int32_t leadIn = 0;
    bool hasData = true;
    bool bufferInUse[kAdpcmBuffers] = {};
};

// A saved decoder state: the play state and a playlist set of its own holding the progress.
struct NativeDecoderState {
    explicit NativeDecoderState(const PlaylistSet& playlists) : playlists(playlists) {}
    PlaylistSet playlists;
    NativePlayState play;
};

} // namespace zel
