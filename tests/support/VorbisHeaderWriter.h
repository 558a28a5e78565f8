#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes the three header packets of an Ogg Vorbis stream in two Ogg pages (the identification header
// alone in the first), with any vendor length, comment count and codebooks, true or not; no audio
// follows. Each codebook has its lengths in ordered runs, each one longer than the one before (all
// entries in one run of a power of two make a complete code), or one by one as a sparse codebook, and a
// lookup of the type with the values it needs.
class VorbisHeaderWriter {
public:
    struct Codebook {
        uint16_t dimensions = 1;
        uint32_t entries = 2;
        uint8_t length = 1;         // of the codewords of the first run
        std::vector<uint32_t> runs; // entries of each length; none: all in one
        bool sparse = false;        // instead of runs, every entry present with the length
        uint8_t lookupType = 0;
        uint8_t valueBits = 1;
        uint64_t writtenValues = UINT64_MAX; // of the lookup's values, fewer to cut the packet short
    };

    uint8_t channels = 1;
    uint32_t sampleRate = 22050;
    std::string vendor = "writer";
    uint32_t vendorLength = 0xFFFFFFFF; // the vendor's own when left so
    std::vector<std::string> comments;
    uint32_t commentCount = 0xFFFFFFFF; // the comments' own when left so
    std::vector<Codebook> codebooks = {Codebook{}};

    std::string finish() const;
};

// Headers that once broke the decoder, each with a file name that says how. Most are refused before the
// library sees them (lengths past their packet, tables past 32 bits or 1 MB); the library refuses the
// others itself.
struct DamagedVorbisHeaders {
    std::string name;
    std::string file;
    bool reachesTheLibrary = false;
};
std::vector<DamagedVorbisHeaders> damagedVorbisHeaders();

// A codebook of 256 two-dimensional entries, whose lookup of type 1 takes 256 × 2 × 4 = 2048 bytes.
VorbisHeaderWriter::Codebook vorbisPairsCodebook();

} // namespace testsupport
