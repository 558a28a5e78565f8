#pragma once

#include <cstdint>

namespace lumora {
namespace io {

constexpr uint32_t kZipLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kZipCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kZipEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kZipDataDescriptorSignature = 0x08074b50;
constexpr int kZipLocalHeaderBytes = 30;
constexpr int kZipCentralHeaderBytes = 46;
constexpr int kZipEndOfDirectoryBytes = 22;
constexpr uint16_t kZipFlagDataDescriptor = 0x0008;
constexpr uint16_t kZipMethodStored = 0;
constexpr uint16_t kZipMethodDeflate = 8;
// A size field holding this says the real size is in a zip64 extra field, which is not read.
constexpr uint32_t kZip64SizeMarker = 0xFFFFFFFF;
// Deflate cannot expand data by more than this factor (its best case, runs of one byte).
constexpr uint64_t kZipMaxDeflateRatio = 1032;

// The local file header as read, with the sizes and CRC of a data descriptor where one applies.
struct SZipFileHeader {
    uint32_t signature = 0;
    uint16_t versionToExtract = 0;
    uint16_t generalPurposeFlags = 0;
    uint16_t compressionMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t fileNameLength = 0;
    uint16_t extraFieldLength = 0;
};

} // namespace io
} // namespace lumora
