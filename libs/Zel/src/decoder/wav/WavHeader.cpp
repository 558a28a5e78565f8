/*
 * Collects the format fields, sample count and data chunk positions of a RIFF/WAVE file in one
 * walk over its chunks. The walk notes where sample data lies without reading it; the sub-decoders
 * seek there later. A damaged or cut-off file just ends the walk, and what was found until then
 * stays in the header with a true result. Whether the file is a WAVE file at all must therefore be
 * asked separately through IsRiffWave.
 */
#include "zel/decoder/wav/WavHeader.h"

#include "zel/core/LittleEndian.h"
#include "zel/stream/StreamInterface.h"

#include <cstring>
#include <new>

namespace zel {
namespace {

constexpr int32_t kChunkHeaderSize = 8;
constexpr uint32_t kFmtFieldsSize = 16;

bool IdIs(const char* id, const char* expected) {
    return std::memcmp(id, expected, 4) == 0;
}

// Skips a body; false when the stream cannot go that far.
bool Skip(StreamCursorInterface* cursor, uint32_t bytes) {
    // Seek takes a signed offset; a larger size would turn negative and move the cursor backwards.
    if (bytes > static_cast<uint32_t>(INT32_MAX)) return false;
    return cursor->Seek(static_cast<int32_t>(bytes), kSeekCurrent) == 0;
}

// Fields beyond a short chunk stay 0, and a read that falls short clears all of them, so the
// header never holds half-read values.
void ReadFmt(StreamCursorInterface* cursor, WavHeader& header) {
    uint8_t fields[kFmtFieldsSize] = {};
    const uint32_t wanted = header.fmtSize < kFmtFieldsSize ? header.fmtSize : kFmtFieldsSize;
    const int32_t read = cursor->Read(fields, static_cast<int32_t>(wanted));
    if (read < 0 || static_cast<uint32_t>(read) != wanted) std::memset(fields, 0, sizeof(fields));
    header.formatTag = ReadLE16(fields);
    header.channels = ReadLE16(fields + 2);
    header.sampleRate = ReadLE32(fields + 4);
    header.averageBytesPerSecond = ReadLE32(fields + 8);
    header.blockAlign = ReadLE16(fields + 12);
    header.bitsPerSample = ReadLE16(fields + 14);
}

} // namespace

bool WavHeader::IsRiffWave() const {
    return IdIs(riffId, "RIFF") && IdIs(formType, "WAVE");
}

// Expects a fresh header: data chunks are appended, and fields whose chunk is absent keep their
// old value.
bool ParseWavHeader(StreamCursorInterface* cursor, WavHeader& header) {
    if (!cursor) return false;
    const int32_t resume = cursor->Tell();
    cursor->Seek(0, kSeekStart);
    bool first = true;
    bool kept = true;
    while (kept && !cursor->EndOfStream()) {
        // Chunks start at even positions. A body of 5 bytes at 44 ends at 49, so one padding byte
        // is skipped to reach the next header at 50.
        if (cursor->Tell() % 2 != 0 && !Skip(cursor, 1)) break;
        uint8_t chunk[kChunkHeaderSize];
        if (cursor->Read(chunk, kChunkHeaderSize) < kChunkHeaderSize) break;
        const char* id = reinterpret_cast<const char*>(chunk);
        const uint32_t size = ReadLE32(chunk + 4);
        bool more = true;
        if (IdIs(id, "RIFF")) {
            std::memcpy(header.riffId, id, 4);
            header.riffSize = size;
            // Only the form type is read, not the whole body, because the other chunks lie inside
            // the RIFF chunk.
            more = cursor->Read(header.formType, 4) == 4;
        } else if (IdIs(id, "fmt ")) {
            std::memcpy(header.fmtId, id, 4);
            header.fmtSize = size;
            ReadFmt(cursor, header);
            if (size > kFmtFieldsSize) more = Skip(cursor, size - kFmtFieldsSize);
        } else if (IdIs(id, "fact")) {
            std::memcpy(header.factId, id, 4);
            header.factSize = size;
            uint8_t count[4];
            more = cursor->Read(count, 4) == 4;
            if (more) header.factSampleCount = ReadLE32(count);
            if (more && size > 4) more = Skip(cursor, size - 4);
        } else if (IdIs(id, "data")) {
            try {
                // Noted before the body is skipped, so a data chunk that runs past the end of the
                // stream is still listed.
                header.dataChunks.push_back(DataNode{cursor->Tell() - kChunkHeaderSize, size});
            } catch (const std::bad_alloc&) {
                kept = false;
            }
            more = kept && Skip(cursor, size);
        } else {
            more = Skip(cursor, size);
        }
        if (!more || (first && !IdIs(id, "RIFF"))) break;
        first = false;
    }
    cursor->Seek(resume, kSeekStart);
    return kept;
}

} // namespace zel
