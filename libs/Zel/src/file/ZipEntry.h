/*
 * Plain records that describe one archive entry, filled by CZipReader from a local header or an
 * index record.
 */
#pragma once

#include "zel/core/ZelString.h"

#include <cstdint>

namespace zel {

// The 30 bytes of a zip local file header.
struct SZipFileHeader {
    uint32_t signature = 0;
    uint16_t versionNeeded = 0;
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

struct SZipFileEntry {
    ZelString zipFileName;
    // The key under which the entry is indexed.
    ZelString simpleFileName;
    ZelString path;
    // Offset in the bank of the entry's first data byte, not of its header.
    int32_t fileDataPosition = 0;
    SZipFileHeader header;
};

} // namespace zel
