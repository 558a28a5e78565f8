#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>
#include <vector>

namespace zel {

class StreamCursorInterface;

enum WavFormatTag : uint16_t { kWavPcm = 1, kWavMsAdpcm = 2, kWavImaAdpcm = 17 };

// A "data" chunk: where its header starts in the file and its body's size.
struct DataNode {
    int32_t headerPosition = 0;
    uint32_t size = 0;
};

// What the chunks of a RIFF/WAVE file say, read once per decoder.
struct WavHeader {
    char riffId[4] = {};
    uint32_t riffSize = 0;
    char formType[4] = {};
    char fmtId[4] = {};
    uint32_t fmtSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    char factId[4] = {};
    uint32_t factSize = 0;
    uint32_t factSampleCount = 0;
    std::vector<DataNode, ZelStlAllocator<DataNode>> dataChunks;

    bool IsRiffWave() const;
};

// Walks the file's chunks (word aligned) from its start and puts the cursor back; false without a cursor
// or when a data node cannot be kept.
bool ParseWavHeader(StreamCursorInterface* cursor, WavHeader& header);

} // namespace zel
