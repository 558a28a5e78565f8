/*
 * Builds an interactive-music file in memory and, separately, takes the audio out of a WAV file.
 * The builder methods encode their arguments at once and file the bytes under a table id, while
 * segment also appends to one shared audio buffer. finish then joins the header, the format, the
 * tables, the extra chunks and the audio. Tables refer to each other by plain index, so the order
 * of the builder calls matters within a table but not between tables.
 */
#include "sampledata/ZlnWriter.h"

#include "sampledata/DataFile.h"

#include <algorithm>
#include <cstring>

namespace sampledata {
namespace {

constexpr uint32_t kHeaderLength = 16;
constexpr size_t kTrailerBytes = 8; // between the chunk area and the audio
constexpr int32_t kRampPeriod = 32768;
constexpr uint16_t kWavMsAdpcm = 2;
constexpr size_t kRiffHeader = 12;
constexpr size_t kFmtFields = 16;
constexpr size_t kSamplesPerBlockEnd = 4; // of the extension: its size, then samples per block
constexpr size_t kMsExtensionFixed = 6;   // size, samples per block, pair count
constexpr size_t kFieldBytes = 4;
// Fixes the order of the tables in the file, whatever order the builder was called in. An id used
// with entry() has to be listed here to be written.
const char* const kTableOrder[] = {"Segm", "Cues", "Stat", "Trsn", "Rule", "Plst", "Grps", "Grpe"};

void PutI32(std::string& out, int32_t value) {
    PutU32(out, static_cast<uint32_t>(value));
}

// Reads the low byte first: 44 AC 00 00 gives 44100. The caller must have checked that four bytes
// are there. The cast to uint8_t keeps a byte above 127 from being sign-extended where char is
// signed.
uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t n = 4; n-- > 0;)
        value = value << 8 | static_cast<uint8_t>(bytes[at + n]);
    return value;
}

uint16_t U16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string bytes = id.substr(0, 4);
    PutU32(bytes, static_cast<uint32_t>(body.size()));
    return bytes + body;
}

} // namespace

ZlnWriter& ZlnWriter::format(const Format& format) {
    format_ = format;
    hasFormat_ = true;
    return *this;
}

ZlnWriter& ZlnWriter::msInfo(uint16_t samplesPerBlock,
                             const std::vector<std::pair<int16_t, int16_t>>& pairs) {
    msInfo_.clear();
    PutU16(msInfo_, samplesPerBlock);
    PutU16(msInfo_, static_cast<uint16_t>(pairs.size()));
    for (const auto& pair : pairs) {
        PutU16(msInfo_, static_cast<uint16_t>(pair.first));
        PutU16(msInfo_, static_cast<uint16_t>(pair.second));
    }
    return *this;
}

void ZlnWriter::entry(const std::string& id, const std::string& bytes) {
    entries_[id].push_back(bytes);
}

// The record holds where this audio starts in the shared buffer, so it is made before the audio is
// appended: after a first segment of 100 bytes the second one records 100.
int32_t ZlnWriter::segment(const std::string& audio, uint32_t frames) {
    std::string bytes;
    PutU32(bytes, static_cast<uint32_t>(audio_.size()));
    PutU32(bytes, static_cast<uint32_t>(audio.size()));
    PutU32(bytes, frames);
    bytes.append(12, '\0');
    entry("Segm", bytes);
    audio_ += audio;
    return segments_++;
}

ZlnWriter& ZlnWriter::cue(int32_t segment, int32_t frame) {
    std::string bytes;
    PutI32(bytes, 0);
    PutI32(bytes, segment);
    PutI32(bytes, frame);
    entry("Cues", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::state(int32_t playlist, const std::string& name) {
    std::string bytes;
    PutI32(bytes, playlist);
    // The closing NUL and the free length of the name make these entries differ in size; table()
    // evens them out.
    entry("Stat", bytes + name + '\0');
    return *this;
}

ZlnWriter& ZlnWriter::transition(int32_t from, int32_t to, int32_t rule, int32_t restart) {
    std::string bytes;
    for (int32_t field : {from, to, rule, restart})
        PutI32(bytes, field);
    entry("Trsn", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::rule(const Rule& rule) {
    std::string bytes;
    for (uint32_t field : {rule.mode, rule.syncType, rule.startFrom, rule.endSelect})
        PutU32(bytes, field);
    for (float field : {rule.fadeIn, rule.fadeInEnd, rule.fadeOut, rule.fadeOutDelay})
        PutF32(bytes, field);
    PutU32(bytes, 0);
    entry("Rule", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::playlist(int32_t order, int32_t loopCount) {
    std::string bytes;
    PutI32(bytes, order);
    PutI32(bytes, loopCount);
    entry("Plst", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::group(const Group& group) {
    std::string bytes;
    for (int32_t field :
         {group.playlist, 0, group.random ? 1 : 0, group.history, group.loopCount, group.pickCount})
        PutI32(bytes, field);
    entry("Grps", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::element(const Element& element) {
    // A new playlist starts at 0. The count goes up even for an explicit index, so three elements
    // with the second set to 7 get 0, 7 and 2.
    int32_t& count = elementsPerPlaylist_[element.playlist];
    const int32_t index = element.elementIndex >= 0 ? element.elementIndex : count;
    ++count;
    std::string bytes;
    for (int32_t field : {element.playlist, index, element.group, element.segment, element.startFrom,
                          element.tail, element.playCount, element.weight})
        PutI32(bytes, field);
    entry("Grpe", bytes);
    return *this;
}

ZlnWriter& ZlnWriter::entrySize(const std::string& id, uint32_t bytes) {
    entrySizes_[id] = bytes;
    return *this;
}

ZlnWriter& ZlnWriter::chunk(const std::string& id, const std::string& body) {
    extraChunks_ += Chunk(id, body);
    return *this;
}

// Gives all entries of a table one size, which is then the body less its count field, divided by
// the count. The default is the longest entry rounded up to four bytes, as 9 becomes 12; a size
// from entrySize replaces it as it stands and may cut entries. A table without entries yields no
// chunk at all.
std::string ZlnWriter::table(const std::string& id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return "";
    const std::vector<std::string>& list = found->second;
    size_t size = 0;
    for (const std::string& bytes : list)
        size = std::max(size, bytes.size());
    size = (size + kFieldBytes - 1) / kFieldBytes * kFieldBytes;
    const auto fixed = entrySizes_.find(id);
    if (fixed != entrySizes_.end()) size = fixed->second;
    std::string body;
    PutU32(body, static_cast<uint32_t>(list.size()));
    for (std::string bytes : list) {
        bytes.resize(size, '\0');
        body += bytes;
    }
    return Chunk(id, body);
}

std::string ZlnWriter::finish() const {
    std::string area;
    if (hasFormat_) {
        std::string body;
        PutU16(body, format_.tag);
        PutU16(body, format_.channels);
        PutU32(body, format_.sampleRate);
        PutU16(body, format_.blockAlign);
        PutU16(body, format_.bitsPerSample);
        area += Chunk("Afmt", body);
    }
    if (!msInfo_.empty()) area += Chunk("Msae", msInfo_);
    for (const char* id : kTableOrder)
        area += table(id);
    area += extraChunks_;
    // Segment offsets count from here. With 100 bytes of chunks this is 24 + 100 + 8 = 132, and
    // the parts joined below must add up to the same: 4 + 4 + 12 + 4 bytes of header, the area and
    // the trailer.
    const auto dataOffset = static_cast<uint32_t>(kChunkAreaStart + area.size() + kTrailerBytes);
    std::string file = "ZelN";
    PutU32(file, kHeaderLength);
    file.append(12, '\0');
    PutU32(file, dataOffset);
    file += area;
    file.append(kTrailerBytes, '\0');
    return file + audio_;
}

// The remainder keeps the sum within int16_t: from a base of 32766 the frames hold 32766, 32767,
// 0.
std::string ZlnWriter::Ramp(uint32_t frames, uint16_t channels, int32_t base) {
    std::string bytes;
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint16_t c = 0; c < channels; ++c)
            PutU16(bytes, static_cast<uint16_t>(
                              static_cast<int16_t>((base + static_cast<int32_t>(frame)) % kRampPeriod)));
    return bytes;
}

std::string ZlnWriter::Level(uint32_t frames, uint16_t channels, int16_t level) {
    std::string bytes;
    for (uint32_t n = 0; n < frames * channels; ++n)
        PutU16(bytes, static_cast<uint16_t>(level));
    return bytes;
}

bool ZlnWriter::FromWav(const std::string& wav, WavAudio& audio) {
    bool hasFmt = false, hasData = false;
    uint32_t fact = 0;
    // Chunks are walked by their own sizes, in whatever order they come. One that runs past the
    // end stops the walk, and what was gathered before it decides the result.
    for (size_t at = kRiffHeader; at + 8 <= wav.size();) {
        const std::string id = wav.substr(at, 4);
        const uint32_t size = U32(wav, at + 4);
        const size_t body = at + 8;
        if (body + size > wav.size()) break;
        if (id == "fmt " && size >= kFmtFields) {
            audio.format.tag = U16(wav, body);
            audio.format.channels = U16(wav, body + 2);
            audio.format.sampleRate = U32(wav, body + 4);
            audio.format.blockAlign = U16(wav, body + 12);
            // After the 16 fixed bytes come the extension's size at 16, samples per block at 18,
            // the pair count at 20 and the pairs from 22.
            if (size >= kFmtFields + kSamplesPerBlockEnd)
                audio.samplesPerBlock = U16(wav, body + kFmtFields + 2);
            if (size >= kFmtFields + kMsExtensionFixed) {
                if (audio.format.tag == kWavMsAdpcm) {
                    const uint16_t pairs = U16(wav, body + kFmtFields + 4);
                    // The chunk's size limits the loop as well as the stated count, so too large a
                    // count does not read into the next chunk.
                    for (uint16_t n = 0;
                         n < pairs && body + kFmtFields + kMsExtensionFixed + 4 * (n + 1) <= body + size;
                         ++n) {
                        const size_t pair = body + kFmtFields + kMsExtensionFixed + 4 * n;
                        audio.coefficients.emplace_back(static_cast<int16_t>(U16(wav, pair)),
                                                        static_cast<int16_t>(U16(wav, pair + 2)));
                    }
                }
            }
            hasFmt = true;
        } else if (id == "fact" && size >= 4) {
            fact = U32(wav, body);
        } else if (id == "data") {
            audio.data = wav.substr(body, size);
            hasData = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: after a size of 5 the
        // next chunk starts 6 bytes on.
        at = body + size + (size % 2);
    }
    // A block size of zero fails here too, before it is used as a divisor.
    if (!hasFmt || !hasData || audio.format.blockAlign == 0) return false;
    const uint32_t blocks = static_cast<uint32_t>(audio.data.size() / audio.format.blockAlign);
    // A missing or zero "fact" falls back to whole blocks: 2600 bytes in blocks of 256 are 10
    // blocks, and at 500 samples each that makes 5000 frames.
    audio.frames = fact ? fact : blocks * audio.samplesPerBlock;
    return true;
}

} // namespace sampledata
