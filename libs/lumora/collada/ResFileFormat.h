#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// The layout of a resource image (the inside of a .bdae file), shared by the loader and the writer.
// Every value is little-endian; every reference is a 32-bit value: the image's base plus the file
// offset of its target.
namespace resimage {

constexpr char kMagic[4] = {'B', 'R', 'E', 'S'};
constexpr uint32_t kHeaderSize = 60;

// Header fields (file offsets).
constexpr uint32_t kMagicField = 0x00;
constexpr uint32_t kStateField = 0x06;         // i16; bit 15: relocated
constexpr uint32_t kTablePositionField = 0x08; // where the offset table starts: the header's end
constexpr uint32_t kTotalSizeField = 0x0C;
constexpr uint32_t kEntryCountField = 0x10;
constexpr uint32_t kBaseField = 0x14;
constexpr uint32_t kStringTableField = 0x1C;
constexpr uint32_t kRootField = 0x20;         // a reference, listed in the offset table
constexpr uint32_t kExternalNameField = 0x24; // file offset of the external-file record (base 0 only)
constexpr uint32_t kChunkRegionSizeField = 0x2C;
constexpr uint32_t kChunkCountField = 0x30;
constexpr uint32_t kSeparateChunksField = 0x34;
constexpr uint32_t kStreamedSizeField = 0x38;

constexpr uint16_t kRelocatedBit = 0x8000;

// The two halves of the 32-bit space an image may occupy.
constexpr uint32_t kLowBase = 0;
constexpr uint32_t kHighBase = 0x80000000u;
constexpr uint32_t kHalfBit = 0x80000000u;

// The external-file record: u32 N, then N bytes of a NUL-terminated name padded to 4 bytes.
constexpr uint32_t kMaxExternalNameBytes = 256;

constexpr uint32_t kChunkDirectoryEntrySize = 8; // u32 size, u32 offset (base included)
// A header or data word that holds a chunk's offset designates the chunk's start plus this.
constexpr uint32_t kChunkReferenceSkip = 4;

// Entries of a .bdae archive, chosen by the resource-file manager's quantized flag.
constexpr const char* kQuantizedEntryName = "little_endian_quantized.bdae";
constexpr const char* kNotQuantizedEntryName = "little_endian_not_quantized.bdae";

// The version a database image's root record is expected to carry.
constexpr const char* kExpectedVersion = "0,0,0,850";

inline uint32_t halfOf(uint32_t reference) {
    return reference >> 31;
}

} // namespace resimage
} // namespace collada
} // namespace lumora
