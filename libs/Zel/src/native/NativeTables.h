#pragma once

#include "zel/core/ZelString.h"
#include "zel/core/ZelVector.h"
#include "zel/native/Playlist.h"

#include <cstdint>
#include <functional>
#include <map>

namespace zel {

class StreamCursorInterface;

enum NativeFormatTag : uint16_t { kNativePcm = 1, kNativeMsAdpcm = 2, kNativeImaAdpcm = 17 };

constexpr int32_t kNativeHeaderKept = 16;
constexpr int32_t kMsAdpcmMaxPairs = 256;

struct NativeAudioFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct NativeSegment {
    uint32_t byteOffset = 0; // from the data offset
    uint32_t byteSize = 0;
    int32_t sampleCount = 0; // frames
};

struct TransitionParams {
    int32_t ruleIndex = -1;
    int32_t restart = 0;
};

struct TransitionRule {
    uint32_t mode = 0; // 1: keep position
    uint32_t syncType = 0;
    uint32_t startFrom = 0;
    uint32_t endSelect = 0;
    float fadeIn = 0.0f; // seconds
    float fadeInEnd = 0.0f;
    float fadeOut = 0.0f;
    float fadeOutDelay = 0.0f;
};

struct MsAdpcmInfo {
    int32_t samplesPerBlock = 0;
    int32_t coefficientCount = 0;
    int16_t coefficients[kMsAdpcmMaxPairs][2] = {};
};

using CueList = ZelVector<int32_t>;

// Everything a native file holds but its audio: read once by the decoder, shared by its cursors.
struct NativeTables {
    uint32_t headerLength = 0;
    uint8_t headerBody[kNativeHeaderKept] = {};
    uint32_t dataOffset = 0;
    NativeAudioFormat format;
    ZelVector<NativeSegment> segments;
    ZelVector<CueList> cues; // per segment, completed to at least four cues
    ZelVector<int32_t> statePlaylists;
    std::map<ZelString, int32_t, std::less<ZelString>, ZelStlAllocator<std::pair<const ZelString, int32_t>>>
        stateNames;
    ZelVector<TransitionRule> rules;
    ZelVector<ZelVector<TransitionParams>> transitions; // per from-state, indexed by to-state
    PlaylistSet playlists;
    bool hasMsAdpcmInfo = false;
    MsAdpcmInfo msAdpcm;

    // The pair's entry, or no rule when the table has none.
    TransitionParams Transition(int32_t from, int32_t to) const;
    int32_t StateCount() const { return static_cast<int32_t>(statePlaylists.size()); }
};

// Reads a whole native file into the tables; false for anything it cannot use.
bool ParseNativeFile(StreamCursorInterface* cursor, NativeTables& tables);

} // namespace zel
