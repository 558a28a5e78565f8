/*
 * Builds the header part of an Ogg Vorbis file in memory, with stated lengths and counts that may
 * differ from the data behind them. finish() makes the identification and comment packets as plain
 * bytes and the setup packet through BitWriter, because its fields do not end on byte borders.
 * page() then wraps the packets with their segment table and checksum. damagedVorbisHeaders()
 * starts each of its files from a default writer, changes a few fields and stores the result of
 * finish().
 */
#include "support/VorbisHeaderWriter.h"

#include <cmath>

namespace testsupport {
namespace {

// Marks a vendorLength or commentCount left at its default, for which finish() writes the true
// size. The value itself can therefore not be stated as a false length; 0xFFFFFFFE is the largest.
constexpr uint32_t kNotGiven = 0xFFFFFFFF;
constexpr uint8_t kIdentification = 1;
constexpr uint8_t kComment = 3;
constexpr uint8_t kSetup = 5;
// Two exponents of two share the byte: the low four bits are 8 (2^8 = 256), the high four 11 (2^11
// = 2048).
constexpr uint8_t kBlockSizes = 0xB8; // 256 and 2048 samples
constexpr uint8_t kFirstPage = 2;
constexpr uint32_t kSerial = 0x5a5a;
constexpr uint32_t kCrcPolynomial = 0x04c11db7;
constexpr size_t kSegment = 255;

void putLE32(std::string& out, uint32_t value) {
    for (int n = 0; n < 4; ++n)
        out.push_back(static_cast<char>(value >> (8 * n)));
}

// Bits least significant first, as Vorbis packs them.
class BitWriter {
public:
    // Appends the low bits of the value, starting a zero byte whenever the position reaches a
    // multiple of 8, so the unused high bits of the last byte stay zero. After put(1, 1) and
    // put(2, 2) the byte is binary 101. At most 64 bits may be asked for, the width of the value.
    void put(uint64_t value, int bits) {
        for (int n = 0; n < bits; ++n, ++at_) {
            if (at_ % 8 == 0) bytes_.push_back('\0');
            if (value >> n & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (at_ % 8));
        }
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    uint64_t at_ = 0;
};

// The bits needed to write the value: 0 for 0, 8 for 255, 9 for 256.
int bitsOf(uint32_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

std::string tagged(uint8_t type) {
    return std::string(1, static_cast<char>(type)) + "vorbis";
}

// Ogg's checksum takes the highest bit first, starts at zero and is not inverted at the end, so
// zlib's crc32 would give another result.
uint32_t oggCrc(const std::string& page) {
    uint32_t crc = 0;
    for (char byte : page) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? crc << 1 ^ kCrcPolynomial : crc << 1;
    }
    return crc;
}

// Puts whole packets into one page. The number of lacing values is stored in one byte, so together
// the packets may need no more than 255 segments.
std::string page(const std::vector<std::string>& packets, uint8_t flags, uint32_t sequence) {
    std::string lacing;
    std::string body;
    for (const std::string& packet : packets) {
        // A lacing value below 255 ends a packet: 300 bytes give 255 and 45, 510 bytes give 255,
        // 255 and 0, an empty packet a single 0. The break comes before the subtraction, which
        // would otherwise wrap.
        for (size_t left = packet.size();; left -= kSegment) {
            lacing.push_back(static_cast<char>(left < kSegment ? left : kSegment));
            if (left < kSegment) break;
        }
        body += packet;
    }
    std::string out = "OggS";
    out.push_back('\0');
    out.push_back(static_cast<char>(flags));
    out += std::string(8, '\0'); // granule position
    putLE32(out, kSerial);
    putLE32(out, sequence);
    // The checksum field, at offset 4 + 1 + 1 + 8 + 4 + 4 = 22. It has to be zero while oggCrc()
    // runs over the page and is overwritten afterwards.
    putLE32(out, 0);
    out.push_back(static_cast<char>(lacing.size()));
    out += lacing + body;
    const uint32_t crc = oggCrc(out);
    for (int n = 0; n < 4; ++n)
        out[22 + n] = static_cast<char>(crc >> (8 * n));
    return out;
}

} // namespace

std::string VorbisHeaderWriter::finish() const {
    std::string identification = tagged(kIdentification);
    putLE32(identification, 0);
    identification.push_back(static_cast<char>(channels));
    putLE32(identification, sampleRate);
    for (int n = 0; n < 3; ++n)
        putLE32(identification, 0); // bit rates
    identification.push_back(static_cast<char>(kBlockSizes));
    // The framing bit, which must be set for a decoder to accept the header; the comment header
    // ends with one too.
    identification.push_back('\x01');

    std::string comment = tagged(kComment);
    putLE32(comment, vendorLength == kNotGiven ? static_cast<uint32_t>(vendor.size()) : vendorLength);
    comment += vendor;
    putLE32(comment, commentCount == kNotGiven ? static_cast<uint32_t>(comments.size()) : commentCount);
    for (const std::string& text : comments) {
        putLE32(comment, static_cast<uint32_t>(text.size()));
        comment += text;
    }
    comment.push_back('\x01');

    BitWriter setup;
    // The count is stored less one in 8 bits, so the list must hold 1 to 256 codebooks.
    setup.put(codebooks.size() - 1, 8);
    for (const Codebook& book : codebooks) {
        setup.put(0x564342, 24);
        setup.put(book.dimensions, 16);
        setup.put(book.entries, 24);
        // The sparse flag exists only in the unordered form, so a sparse book clears this bit.
        // Each of its entries then takes 6 bits: one for its presence and 5 for the length less
        // one, which reach from 1 to 32.
        setup.put(book.sparse ? 0 : 1, 1); // ordered
        if (book.sparse) {
            setup.put(1, 1);
            for (uint32_t n = 0; n < book.entries; ++n) {
                setup.put(1, 1); // present
                setup.put(book.length - 1u, 5);
            }
        } else {
            setup.put(book.length - 1u, 5);
            uint32_t placed = 0;
            // The width of a run's count shrinks with the entries still to place, as the decoder
            // works it out the same way: 256 entries in one run take a 9-bit count. The runs must
            // add up to the entries, or decoder and writer part ways.
            for (uint32_t run : book.runs.empty() ? std::vector<uint32_t>{book.entries} : book.runs) {
                setup.put(run, bitsOf(book.entries - placed));
                placed += run;
            }
        }
        setup.put(book.lookupType, 4);
        if (book.lookupType == 0) continue;
        setup.put(0, 32); // minimum
        setup.put(0, 32); // delta
        setup.put(book.valueBits - 1u, 4);
        setup.put(0, 1);
        // Type 1 stores the largest whole number whose power of the dimensions is within the
        // entries: 16 for 256 entries in 2 dimensions. The small addition keeps a root that comes
        // out just under a whole number from being rounded down. The other types store a value for
        // each dimension of each entry, multiplied in 64 bits.
        const uint64_t values =
            book.lookupType == 1
                ? static_cast<uint64_t>(std::floor(std::pow(book.entries, 1.0 / book.dimensions) + 1e-9))
                : uint64_t{book.entries} * book.dimensions;
        for (uint64_t n = 0; n < values && n < book.writtenValues; ++n)
            setup.put(0, book.valueBits);
    }
    return page({identification}, kFirstPage, 0) + page({comment, tagged(kSetup) + setup.bytes()}, 0, 1);
}

// 256 codewords of 8 bits fill the code exactly. The file itself holds just 16 lookup values of 4
// bits, or 8 bytes.
VorbisHeaderWriter::Codebook vorbisPairsCodebook() {
    VorbisHeaderWriter::Codebook book;
    book.dimensions = 2;
    book.entries = 256;
    book.length = 8;
    book.lookupType = 1;
    book.valueBits = 4;
    return book;
}

std::vector<DamagedVorbisHeaders> damagedVorbisHeaders() {
    std::vector<DamagedVorbisHeaders> files;
    // The edits are plain function pointers, so the lambdas given here cannot capture anything.
    auto add = [&](const std::string& name, void (*edit)(VorbisHeaderWriter&), bool reaches = false) {
        VorbisHeaderWriter writer;
        edit(writer);
        files.push_back({name, writer.finish(), reaches});
    };
    add("vendor-of-2-to-the-31-less-1-bytes.ogg", [](VorbisHeaderWriter& w) { w.vendorLength = 0x7FFFFFFF; });
    add("vendor-of-2-to-the-32-less-2-bytes.ogg", [](VorbisHeaderWriter& w) { w.vendorLength = 0xFFFFFFFE; });
    add("2-to-the-29-comments-whose-pointers-pass-32-bits.ogg",
        [](VorbisHeaderWriter& w) { w.commentCount = 0x20000000; });
    // With 8-byte pointers this is 1,487,117,576 bytes, which still fits in 32 bits: a check for
    // overflow alone lets it pass.
    add("185889697-comments-whose-pointers-take-1.4-GB.ogg",
        [](VorbisHeaderWriter& w) { w.commentCount = 185889697; });
    add("one-comment-more-than-there-are.ogg", [](VorbisHeaderWriter& w) {
        w.comments = {"a", "b"};
        // Where the third length should stand, only the framing byte is left.
        w.commentCount = 3;
    });
    // 2 × 65535 × 32768 bytes of values pass 32 bits by 64 KB less than 2^32.
    add("lookup-of-65535-entries-in-32768-dimensions.ogg", [](VorbisHeaderWriter& w) {
        VorbisHeaderWriter::Codebook wide;
        wide.dimensions = 32768;
        wide.entries = 65535;
        wide.length = 15;
        // Together they fill the code: the 15-bit codeword takes the room of two 16-bit ones, and
        // 2 + 65534 = 65536.
        wide.runs = {1, 65534}; // one codeword of 15 bits, the others of 16
        wide.lookupType = 2;
        wide.writtenValues = 64;
        w.codebooks = {vorbisPairsCodebook(), wide};
    });
    // The library once kept the lengths of a sparse codebook when it refused one of them.
    add(
        "sparse-codebook-of-32-bit-lengths.ogg",
        [](VorbisHeaderWriter& w) {
            VorbisHeaderWriter::Codebook book;
            book.entries = 6568;
            book.sparse = true;
            book.length = 32; // longer than a codeword may be
            w.codebooks = {book};
        },
        true);
    // Two entries in 32768 dimensions: the powers that count the lookup's values pass every integer.
    add(
        "lookup-of-2-entries-in-32768-dimensions.ogg",
        [](VorbisHeaderWriter& w) {
            // With the default 2 entries the root is barely above 1, so finish() writes a single
            // value.
            VorbisHeaderWriter::Codebook book;
            book.dimensions = 32768;
            book.lookupType = 1;
            w.codebooks = {book};
        },
        true);
    return files;
}

} // namespace testsupport
