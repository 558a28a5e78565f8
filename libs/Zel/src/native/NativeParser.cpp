// The native file's parser: the header, one read of the chunk area, the tables and the cue lists.
#include "zel/core/LittleEndian.h"
#include "zel/native/NativeTables.h"
#include "zel/stream/StreamInterface.h"

#include <cstring>
#include <limits>
#include <new>

namespace zel {
namespace {

constexpr char kMagic[] = "ZelN";
constexpr int32_t kIdBytes = 4;
constexpr int32_t kPreambleBytes = 8;     // magic and header length
constexpr int32_t kTrailerBytes = 8;      // before the data offset, not read
constexpr int32_t kDataOffsetField = 12;  // in the kept header body
constexpr int32_t kChunkHeadBytes = 8;    // id and length
constexpr int32_t kCountBytes = 4;        // of a table
constexpr uint32_t kFormatBytes = 12;     // "Afmt"
constexpr uint32_t kMsInfoFixedBytes = 4; // "Msae": samples per block and pair count
constexpr uint32_t kPairBytes = 4;
constexpr int32_t kField = 4;
constexpr int32_t kBitsPerSample = 16;
// The prefixes read of each table's entries; shorter entries make the file unusable.
constexpr int32_t kSegmentEntry = 24;
constexpr int32_t kCueEntry = 12;
constexpr int32_t kRuleEntry = 36;
constexpr int32_t kGroupEntry = 24;
constexpr int32_t kElementEntry = 32;

// Packs the four characters in the way the file's bytes are read, the first one lowest, so an id
// from a chunk head compares as one integer.
uint32_t ChunkId(const char id[kIdBytes]) {
    return ReadLE32(reinterpret_cast<const uint8_t*>(id));
}

int32_t I32(const uint8_t* at) {
    return static_cast<int32_t>(ReadLE32(at));
}

float F32(const uint8_t* at) {
    // The bits are copied with memcpy because reading the integer through a float pointer would
    // break the aliasing rules.
    const uint32_t bits = ReadLE32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A table's entries: n of `size` bytes each, the field readers giving defaults past an entry's end.
struct Table {
    // Points into the chunk area, which ParseNativeFile frees after parsing, so whatever outlives
    // the parse must be copied out.
    const uint8_t* entries = nullptr;
    uint32_t count = 0;
    uint32_t size = 0;

    const uint8_t* Entry(uint32_t n) const { return entries + static_cast<size_t>(n) * size; }
    int32_t Field(uint32_t n, int32_t index, int32_t fallback) const {
        // With 24-byte entries, index 5 ends at byte 24 and is read, while index 6 would end at
        // byte 28 and gives the fallback.
        return static_cast<uint32_t>((index + 1) * kField) <= size ? I32(Entry(n) + index * kField)
                                                                   : fallback;
    }
};

// Fills the tables in two steps: Walk hands each chunk to its reader, then Complete checks the
// references between tables and finishes the cue lists. Some readers check against tables already
// read, so segments must come before their cues, states before transitions, and playlists before
// groups and elements.
class Parser {
public:
    explicit Parser(NativeTables& tables) : t_(tables) {}
    bool Walk(const uint8_t* area, uint32_t size);
    bool Complete();

private:
    bool Chunk(uint32_t id, const uint8_t* body, uint32_t length);
    bool Format(const uint8_t* body, uint32_t length);
    bool MsInfo(const uint8_t* body, uint32_t length);
    bool Segments(const Table& table);
    bool Cues(const Table& table);
    bool States(const Table& table);
    bool Transitions(const Table& table);
    bool Rules(const Table& table);
    bool Playlists(const Table& table);
    bool Groups(const Table& table);
    bool Elements(const Table& table);

    NativeTables& t_;
    bool hasFormat_ = false;
};

bool Parser::Walk(const uint8_t* area, uint32_t size) {
    uint32_t offset = 0;
    while (offset < size) {
        // Both tests subtract from what is left, because offset plus a length read from the file
        // could wrap. This first one also keeps the subtraction in the second from going below
        // zero.
        if (size - offset < static_cast<uint32_t>(kChunkHeadBytes)) return false;
        const uint32_t id = ReadLE32(area + offset);
        const uint32_t length = ReadLE32(area + offset + kIdBytes);
        if (length > size - offset - kChunkHeadBytes) return false; // cut inside the chunk
        if (!Chunk(id, area + offset + kChunkHeadBytes, length)) return false;
        // Chunks follow each other without padding: a body of 5 bytes puts the next head 13 bytes
        // on.
        offset += kChunkHeadBytes + length;
    }
    return true;
}

bool Parser::Chunk(uint32_t id, const uint8_t* body, uint32_t length) {
    if (id == ChunkId("Afmt")) return Format(body, length);
    if (id == ChunkId("Msae")) return MsInfo(body, length);
    using Reader = bool (Parser::*)(const Table&);
    struct Kind {
        const char* id;
        Reader read;
    };
    static const Kind kTables[] = {{"Segm", &Parser::Segments}, {"Cues", &Parser::Cues},
                                   {"Stat", &Parser::States},   {"Trsn", &Parser::Transitions},
                                   {"Rule", &Parser::Rules},    {"Plst", &Parser::Playlists},
                                   {"Grps", &Parser::Groups},   {"Grpe", &Parser::Elements}};
    for (const Kind& kind : kTables) {
        if (id != ChunkId(kind.id)) continue;
        if (length < static_cast<uint32_t>(kCountBytes)) return false;
        Table table;
        table.count = ReadLE32(body);
        // An empty table is accepted before its reader can test the entry size, and the division
        // below never sees a zero count.
        if (table.count == 0) return true;
        // An entry of no bytes holds nothing; this also bounds the count by the chunk.
        if (table.count > length - kCountBytes) return false;
        // The entry size is not stored in the file but worked out: a length of 52 with a count of
        // 2 gives (52 - 4) / 2 = 24. A remainder is left unread, and entries longer than the known
        // fields are accepted.
        table.size = (length - kCountBytes) / table.count;
        table.entries = body + kCountBytes;
        return (this->*kind.read)(table);
    }
    return true; // another chunk: skipped
}

bool Parser::Format(const uint8_t* body, uint32_t length) {
    // The length must match exactly, though the last 2 bytes are not read; the bits per sample
    // come from a constant, not from the file.
    if (length != kFormatBytes) return false;
    t_.format.formatTag = ReadLE16(body);
    t_.format.channels = ReadLE16(body + 2);
    t_.format.sampleRate = ReadLE32(body + 4);
    t_.format.blockAlign = ReadLE16(body + 8);
    t_.format.bitsPerSample = kBitsPerSample;
    hasFormat_ = true;
    return true;
}

bool Parser::MsInfo(const uint8_t* body, uint32_t length) {
    if (length < kMsInfoFixedBytes) return false;
    const uint32_t pairs = ReadLE16(body + 2);
    // The first test caps the pair count, the second keeps the pairs inside the chunk: 7 pairs
    // need 4 + 7 * 4 = 32 bytes.
    if (pairs > static_cast<uint32_t>(kMsAdpcmMaxPairs) || length < kMsInfoFixedBytes + pairs * kPairBytes)
        return false;
    t_.msAdpcm.samplesPerBlock = ReadLE16(body);
    t_.msAdpcm.coefficientCount = static_cast<int32_t>(pairs);
    for (uint32_t n = 0; n < pairs; ++n) {
        const uint8_t* pair = body + kMsInfoFixedBytes + n * kPairBytes;
        t_.msAdpcm.coefficients[n][0] = static_cast<int16_t>(ReadLE16(pair));
        t_.msAdpcm.coefficients[n][1] = static_cast<int16_t>(ReadLE16(pair + 2));
    }
    t_.hasMsAdpcmInfo = true;
    return true;
}

bool Parser::Segments(const Table& table) {
    if (table.size < static_cast<uint32_t>(kSegmentEntry)) return false;
    for (uint32_t n = 0; n < table.count; ++n) {
        const uint8_t* entry = table.Entry(n);
        NativeSegment segment;
        segment.byteOffset = ReadLE32(entry);
        segment.byteSize = ReadLE32(entry + kField);
        segment.sampleCount = I32(entry + 2 * kField);
        // A segment needs a frame to play; its cue list starts with cue 0.
        if (segment.sampleCount < 1) return false;
        // Segments and cue lists grow together, so one index serves both; Cues and Complete rely
        // on that.
        t_.segments.push_back(segment);
        t_.cues.emplace_back(1, 0);
    }
    return true;
}

bool Parser::Cues(const Table& table) {
    if (table.size < static_cast<uint32_t>(kCueEntry)) return false;
    for (uint32_t n = 0; n < table.count; ++n) {
        const int32_t segment = table.Field(n, 1, -1);
        const int32_t position = table.Field(n, 2, -1);
        if (segment < 0 || segment >= static_cast<int32_t>(t_.segments.size())) return false;
        const int32_t frames = t_.segments[static_cast<size_t>(segment)].sampleCount;
        // A position is a frame inside its segment, from 0 to sampleCount - 1. Cues stay in file
        // order and are not sorted.
        if (position < 0 || position >= frames) return false;
        t_.cues[static_cast<size_t>(segment)].push_back(position);
    }
    return true;
}

bool Parser::States(const Table& table) {
    for (uint32_t n = 0; n < table.count; ++n) {
        const int32_t index = static_cast<int32_t>(t_.statePlaylists.size());
        // The playlist index is not checked until Complete, since the playlists can come later in
        // the file.
        t_.statePlaylists.push_back(table.Field(n, 0, -1));
        if (table.size <= static_cast<uint32_t>(kField)) {
            t_.stateNames[ZelString()] = index;
            continue;
        }
        const char* name = reinterpret_cast<const char*>(table.Entry(n) + kField);
        // The name may fill the entry without a terminator, so strnlen stops at the entry's end.
        // If two states share a name, the later one wins.
        const size_t room = table.size - kField;
        t_.stateNames[ZelString(name, strnlen(name, room))] = index;
    }
    return true;
}

bool Parser::Transitions(const Table& table) {
    t_.transitions.resize(t_.statePlaylists.size());
    for (uint32_t n = 0; n < table.count; ++n) {
        const int32_t from = table.Field(n, 0, -1);
        if (from < 0 || from >= t_.StateCount()) return false;
        TransitionParams params;
        params.ruleIndex = table.Field(n, 2, -1);
        params.restart = table.Field(n, 3, 0);
        // Field 1 is not read: a transition's place in its row is the state it leads to, as
        // NativeTables::Transition looks it up. The third entry with a from of 0 is thus the
        // change from state 0 to state 2, and the file must list them in that order.
        t_.transitions[static_cast<size_t>(from)].push_back(params);
    }
    return true;
}

bool Parser::Rules(const Table& table) {
    if (table.size < static_cast<uint32_t>(kRuleEntry)) return false;
    for (uint32_t n = 0; n < table.count; ++n) {
        const uint8_t* entry = table.Entry(n);
        TransitionRule rule;
        rule.mode = ReadLE32(entry);
        rule.syncType = ReadLE32(entry + kField);
        rule.startFrom = ReadLE32(entry + 2 * kField);
        rule.endSelect = ReadLE32(entry + 3 * kField);
        rule.fadeIn = F32(entry + 4 * kField);
        rule.fadeInEnd = F32(entry + 5 * kField);
        rule.fadeOut = F32(entry + 6 * kField);
        rule.fadeOutDelay = F32(entry + 7 * kField);
        t_.rules.push_back(rule);
    }
    return true;
}

bool Parser::Playlists(const Table& table) {
    for (uint32_t n = 0; n < table.count; ++n)
        t_.playlists.playlists.emplace_back(table.Field(n, 0, 0), table.Field(n, 1, 1));
    return true;
}

bool Parser::Groups(const Table& table) {
    if (table.size < static_cast<uint32_t>(kGroupEntry)) return false;
    for (uint32_t n = 0; n < table.count; ++n) {
        Playlist* playlist = t_.playlists.At(table.Field(n, 0, -1));
        if (!playlist) return false;
        const bool random = table.Field(n, 2, 0) != 0;
        const int32_t history = table.Field(n, 3, 0);
        const int32_t loops = table.Field(n, 4, 1);
        const int32_t picks = table.Field(n, 5, -1);
        // The history length goes to the random kind alone; a sequential group is built without
        // it.
        SegmentGroup* group = random
                                  ? static_cast<SegmentGroup*>(new RandomSegmentGroup(history, loops, picks))
                                  : new SequentialSegmentGroup(loops, picks);
        if (!group) return false;
        playlist->AddGroup(group);
    }
    return true;
}

bool Parser::Elements(const Table& table) {
    if (table.size < static_cast<uint32_t>(kElementEntry)) return false;
    for (uint32_t n = 0; n < table.count; ++n) {
        Playlist* playlist = t_.playlists.At(table.Field(n, 0, -1));
        if (!playlist) return false;
        PlaylistElement element;
        element.segment = table.Field(n, 3, -1);
        element.startFrom = table.Field(n, 4, 0);
        element.tail = table.Field(n, 5, 0);
        element.playCount = table.Field(n, 6, 1);
        if (!playlist->AddElement(table.Field(n, 2, -1), table.Field(n, 1, -1), table.Field(n, 7, 1),
                                  element))
            return false;
    }
    return true;
}

// Must run once, after the whole area is read: it appends to the cue lists, so a second call would
// lengthen them. References that can point to a later chunk, from a state to a playlist or from a
// transition to a rule, are tested here, and -1 is accepted for both.
bool Parser::Complete() {
    if (!hasFormat_) return false;
    const auto segmentCount = static_cast<int32_t>(t_.segments.size());
    for (Playlist& playlist : t_.playlists.playlists)
        if (!playlist.IsComplete(segmentCount)) return false;
    const auto playlistCount = static_cast<int32_t>(t_.playlists.playlists.size());
    for (int32_t playlist : t_.statePlaylists)
        if (playlist < -1 || playlist >= playlistCount) return false;
    const auto ruleCount = static_cast<int32_t>(t_.rules.size());
    for (const auto& row : t_.transitions)
        for (const TransitionParams& params : row)
            if (params.ruleIndex < -1 || params.ruleIndex >= ruleCount) return false;
    for (size_t n = 0; n < t_.segments.size(); ++n) {
        CueList& cues = t_.cues[n];
        const int32_t last = t_.segments[n].sampleCount - 1;
        // Fills in missing cues and ends the list with the last frame. For 1000 frames, {0}
        // becomes {0, 0, 999, 999}, {0, 200} becomes {0, 200, 999, 999} and {0, 200, 700} becomes
        // {0, 200, 700, 999}.
        if (cues.size() == 1) cues.push_back(0);
        if (cues.size() == 2) cues.push_back(last);
        cues.push_back(last);
        if (cues[1] > cues[2]) return false; // the looped region would hold no frame
    }
    return true;
}

// The bytes the stream has, or the largest a read could ask for when it does not say.
int64_t StreamBytes(StreamCursorInterface* cursor) {
    StreamInterface* stream = cursor->GetStream();
    return stream ? stream->Size() : std::numeric_limits<int32_t>::max();
}

} // namespace

// An index out of range gives default parameters instead of an error; a row can be shorter than
// the number of states.
TransitionParams NativeTables::Transition(int32_t from, int32_t to) const {
    if (from < 0 || from >= static_cast<int32_t>(transitions.size())) return TransitionParams();
    const auto& row = transitions[static_cast<size_t>(from)];
    if (to < 0 || to >= static_cast<int32_t>(row.size())) return TransitionParams();
    return row[static_cast<size_t>(to)];
}

// Reads the preamble, the header and the chunk area in file order. On false the tables may be
// partly filled and must not be used, which is why DecoderNative::Tables gives null in that case.
bool ParseNativeFile(StreamCursorInterface* cursor, NativeTables& tables) {
    if (!cursor) return false;
    if (cursor->Tell() != 0 && cursor->Seek(0, kSeekStart) != 0) return false;
    uint8_t preamble[kPreambleBytes];
    if (cursor->Read(preamble, kPreambleBytes) != kPreambleBytes ||
        std::memcmp(preamble, kMagic, kIdBytes) != 0)
        return false;
    tables.headerLength = ReadLE32(preamble + kIdBytes);
    // The kept header is the whole header: a shorter one has no data offset, a longer one is not ours.
    if (tables.headerLength != static_cast<uint32_t>(kNativeHeaderKept)) return false;
    if (cursor->Read(tables.headerBody, kNativeHeaderKept) != kNativeHeaderKept) return false;
    tables.dataOffset = ReadLE32(tables.headerBody + kDataOffsetField);
    // Worked out in 64 bits, so an offset smaller than the fixed parts gives a negative size,
    // which the next test refuses, instead of wrapping to a huge one.
    const int64_t areaSize =
        static_cast<int64_t>(tables.dataOffset) - kPreambleBytes - kNativeHeaderKept - kTrailerBytes;
    // The upper bound refuses an offset far beyond the stream's end before memory is asked for.
    if (areaSize < 0 || areaSize > StreamBytes(cursor)) return false;
    const auto size = static_cast<int32_t>(areaSize);
    // An empty area still asks for one byte, so that a null result stands for failure and not for
    // a size of 0.
    auto* area = static_cast<uint8_t*>(Alloc(size > 0 ? size : 1));
    if (!area) return false;
    bool parsed = false;
    // The readers allocate as the tables grow; catching the failure here lets the area be freed on
    // that path too.
    try {
        Parser parser(tables);
        // The order matters: a short read stops the chain before Walk can look at bytes that were
        // never filled.
        parsed = cursor->Read(area, size) == size && parser.Walk(area, static_cast<uint32_t>(size)) &&
                 parser.Complete();
    } catch (const std::bad_alloc&) {
        parsed = false;
    }
    Free(area);
    return parsed;
}

} // namespace zel
