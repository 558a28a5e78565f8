#pragma once

#include "zel/core/Handlable.h"
#include "zel/decoder/DecoderInterface.h"

#include <vector>

namespace zel {

class StreamInterface;

enum LoadState : int32_t { kLoadReady = 0, kLoadPending = 3, kLoadFailed = -1 };
// What a pending load does on the update thread; any other mode only readies the object.
enum LoadMode : uint16_t { kLoadFormatOnly = 0, kLoadToMemory = 1, kLoadDecoded = 2 };

// One loadable sound: its stream and the decoder that turns it into PCM; owns both.
class DataObj : public Handlable {
public:
    DataObj(int64_t id, uint32_t slot, int32_t group, const RawSourceParams& format, StreamInterface* stream,
            DecoderInterface* decoder, int32_t loadState, uint16_t loadMode);
    ~DataObj() override;

    // Runs a pending load; the caller holds the data lock for reading.
    void FinishLoad();

    // Fields below are guarded by mutex.
    int32_t group;
    int32_t priorityBank = 0;
    int32_t userData = -1;
    RawSourceParams format;
    StreamInterface* stream;
    DecoderInterface* decoder;
    // Emitters made from it and not yet released: it lives while any does.
    std::vector<int64_t, ZelStlAllocator<int64_t>> emitters;
    bool queued = false;
    int32_t loadState;
    uint16_t loadMode;

private:
    bool LoadToMemory();
    bool LoadDecoded();
};

// The format a fresh pair of cursors reports; zero channels when either cannot be made.
RawSourceParams ReadFormat(StreamInterface* stream, DecoderInterface* decoder);

// Decodes the whole sound from its start into a new block. Its bytes, and the format's sample count, are
// those decoded: a stream shorter than it announces gives fewer. False (nothing kept) when nothing came.
struct DecodedSound {
    uint8_t* block = nullptr;
    int32_t bytes = 0;
    RawSourceParams format;
};
bool DecodeWhole(StreamInterface* stream, DecoderInterface* decoder, DecodedSound& sound);

} // namespace zel
