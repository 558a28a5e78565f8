#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A PVR file with the 52-byte header: the header fields as given, then the surface bytes.
struct PvrFile {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevelCount = 0; // levels below the base
    uint32_t flags = 0;         // pixel type in bits 0-7, then 0x100 mipmaps, 0x200 twiddled, ...
    uint32_t dataSize = 0;      // of one surface
    uint32_t bitsPerPixel = 0;
    uint32_t surfaceCount = 1;
    std::string data;
};

// The bytes of the file.
std::string encodePvr(const PvrFile& pvr);

// Bytes that differ from their neighbours, and between seeds.
std::string patternBytes(size_t count, uint32_t seed);

} // namespace testsupport
