#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A TGA file to write: header fields, the image ID, colour map and pixel data bytes exactly as the
// file stores them (raw rows or run-length packets), and whether the TGA 2.0 footer ends the file.
struct TgaFile {
    uint8_t imageType = 2;
    uint8_t colorMapType = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 24;
    uint8_t imageDescriptor = 0; // 0x20: top row first
    std::string imageId;
    std::string colorMap;
    std::string pixels;
    bool footer = false;
};

// The bytes of the file.
std::string encodeTga(const TgaFile& tga);

} // namespace testsupport
