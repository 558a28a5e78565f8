#include "zel/decoder/vorbis/VorbisHeaders.h"

#include "zel/core/LittleEndian.h"
#include "zel/core/ZelVector.h"
#include "zel/stream/StreamInterface.h"

#include <cmath>
#include <cstring>
#include <new>

namespace zel {
namespace {

constexpr int32_t kPageHeaderBytes = 27;
constexpr int32_t kSegmentCountAt = 26;
constexpr uint8_t kFullSegment = 255;
// The identification, comment and setup headers.
constexpr size_t kHeaderPackets = 3;
constexpr size_t kCommentPacket = 1;
constexpr size_t kSetupPacket = 2;
// A packet's type byte and "vorbis".
constexpr size_t kPacketTagBytes = 7;
// The encoders' headers take some kilobytes; the library would not keep tables of more.
constexpr size_t kMostHeaderBytes = 1 << 20;
constexpr uint32_t kCodebookSync = 0x564342;
constexpr int32_t kLengthBits = 5;
constexpr int32_t kLongestCodeword = 32;
constexpr uint32_t kLookupValueBytes = 4; // a float or a 16-bit value, counted at the larger
constexpr int32_t kLookupTypes = 2;

using Packet = ZelVector<uint8_t>;

// The first packets of the stream, as far as its pages hold them: the last one may be cut, as the
// library then finds it.
void ReadHeaderPackets(StreamCursorInterface* cursor, ZelVector<Packet>& packets) {
    size_t total = 0;
    packets.emplace_back();
    for (;;) {
        uint8_t header[kPageHeaderBytes];
        if (cursor->Read(header, kPageHeaderBytes) != kPageHeaderBytes || std::memcmp(header, "OggS", 4) != 0)
            return;
        uint8_t lacing[kFullSegment];
        const int32_t segments = header[kSegmentCountAt];
        if (cursor->Read(lacing, segments) != segments) return;
        for (int32_t n = 0; n < segments; ++n) {
            Packet& packet = packets.back();
            const size_t at = packet.size();
            total += lacing[n];
            if (total > kMostHeaderBytes) return;
            packet.resize(at + lacing[n]);
            const int32_t read = cursor->Read(packet.data() + at, lacing[n]);
            if (read != lacing[n]) {
                packet.resize(at + static_cast<size_t>(read > 0 ? read : 0));
                return;
            }
            if (lacing[n] < kFullSegment) {
                if (packets.size() == kHeaderPackets) return;
                packets.emplace_back();
            }
        }
    }
}

// The packet's bits, least significant first; past the end they read as 0, and `Spent` tells.
class BitReader {
public:
    explicit BitReader(const Packet& packet) : packet_(packet) {}

    uint32_t Bits(int32_t count) {
        uint32_t value = 0;
        for (int32_t n = 0; n < count; ++n, ++at_) {
            const size_t byte = static_cast<size_t>(at_ / 8);
            if (byte < packet_.size() && (packet_[byte] >> (at_ % 8) & 1)) value |= 1u << n;
        }
        return value;
    }
    void Skip(uint64_t bits) { at_ += bits; }
    bool Spent() const { return at_ > static_cast<uint64_t>(packet_.size()) * 8; }

private:
    const Packet& packet_;
    uint64_t at_ = kPacketTagBytes * 8;
};

// Whether the vendor, the comment count and each comment's length stay inside the packet.
bool CommentsFit(const Packet& packet) {
    size_t at = kPacketTagBytes;
    auto take = [&](uint64_t bytes) {
        if (bytes > packet.size() - at) return false;
        at += static_cast<size_t>(bytes);
        return true;
    };
    if (packet.size() < at + 4) return false;
    if (!take(4 + uint64_t{ReadLE32(&packet[at])})) return false;
    if (!take(4)) return false;
    const uint32_t comments = ReadLE32(&packet[at - 4]);
    for (uint32_t n = 0; n < comments; ++n)
        if (packet.size() - at < 4 || !take(4 + uint64_t{ReadLE32(&packet[at])})) return false;
    return true;
}

int32_t BitsOf(uint32_t value) {
    int32_t bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// A double made an int as the library's processor does it: out of range (or no number) it is the
// lowest int.
int64_t AsLibraryInt(double value) {
    constexpr double kIntRange = 2147483648.0;
    return value >= -kIntRange && value < kIntRange ? static_cast<int32_t>(value) : INT32_MIN;
}

// The values of a lookup of type 1: the largest r whose power of the dimensions is at most the
// entries, worked out in the library's own steps (single-precision logarithm, double powers), so that
// both skip the same bits; -1 where the library finds none.
int64_t LookupValuesOfType1(uint32_t entries, uint32_t dimensions) {
    if (dimensions == 0) return -1;
    const auto dims = static_cast<double>(dimensions);
    auto power = [&](int64_t base) { return std::pow(static_cast<double>(static_cast<float>(base)), dims); };
    const auto logarithm = static_cast<float>(std::log(static_cast<double>(static_cast<float>(entries))));
    int64_t r =
        AsLibraryInt(std::floor(std::exp(static_cast<double>(logarithm / static_cast<float>(dimensions)))));
    if (AsLibraryInt(std::floor(power(r + 1))) <= entries) ++r;
    if (power(r + 1) <= entries) return -1;
    if (AsLibraryInt(std::floor(power(r))) > entries) return -1;
    return r;
}

// Reads one codebook; false when its lookup table would pass the bytes, or the codebook ends the walk
// (it is damaged, or the packet is spent: the library then fails on it too).
bool CodebookFits(BitReader& bits, int64_t tableBytes, bool& walkOn) {
    walkOn = false;
    if (bits.Bits(24) != kCodebookSync) return true;
    const uint32_t dimensions = bits.Bits(16);
    const uint32_t entries = bits.Bits(24);
    if (bits.Bits(1) != 0) { // ordered lengths: runs of rising lengths
        uint32_t current = 0;
        for (int32_t length = static_cast<int32_t>(bits.Bits(kLengthBits)) + 1; current < entries; ++length) {
            if (length >= kLongestCodeword || bits.Spent()) return true;
            current += bits.Bits(BitsOf(entries - current));
            if (current > entries) return true;
        }
    } else {
        const bool sparse = bits.Bits(1) != 0;
        for (uint32_t n = 0; n < entries && !bits.Spent(); ++n)
            if (!sparse || bits.Bits(1) != 0) bits.Skip(kLengthBits);
    }
    const uint32_t lookup = bits.Bits(4);
    if (lookup > kLookupTypes || bits.Spent()) return true;
    if (lookup != 0) {
        // The multiplicands take a value for every entry in every dimension, whichever the type.
        const uint64_t table = uint64_t{entries} * dimensions * kLookupValueBytes;
        if (table > static_cast<uint64_t>(tableBytes)) return false;
        bits.Skip(64); // minimum and delta
        const uint32_t valueBits = bits.Bits(4) + 1;
        bits.Skip(1);
        const int64_t values = lookup == 1 ? LookupValuesOfType1(entries, dimensions)
                                           : static_cast<int64_t>(uint64_t{entries} * dimensions);
        if (values < 1) return true;
        bits.Skip(static_cast<uint64_t>(values) * valueBits);
    }
    walkOn = !bits.Spent();
    return true;
}

bool CodebooksFit(const Packet& packet, int64_t tableBytes) {
    BitReader bits(packet);
    const uint32_t codebooks = bits.Bits(8) + 1;
    for (uint32_t n = 0; n < codebooks; ++n) {
        bool walkOn = false;
        if (!CodebookFits(bits, tableBytes, walkOn)) return false;
        if (!walkOn) break;
    }
    return true;
}

} // namespace

bool VorbisHeadersFit(StreamCursorInterface* cursor, int64_t tableBytes) {
    const int32_t resume = cursor->Tell();
    bool fits = true;
    try {
        ZelVector<Packet> packets;
        ReadHeaderPackets(cursor, packets);
        if (packets.size() > kCommentPacket) fits = CommentsFit(packets[kCommentPacket]);
        if (fits && packets.size() > kSetupPacket) fits = CodebooksFit(packets[kSetupPacket], tableBytes);
    } catch (const std::bad_alloc&) {
        fits = false;
    }
    cursor->Seek(resume, kSeekStart);
    return fits;
}

} // namespace zel
