#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A JPEG file to write: grey (1 component) or RGB (3) samples, top row first, and the marker that
// follows the start of image: the JFIF header, or an Exif block in its place.
struct JpegImage {
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 3;
    std::vector<uint8_t> samples;
    bool exif = false;
    int quality = 95;
    // When not 0: the size the frame header claims in place of the encoded one (a header made to lie).
    uint16_t claimedWidth = 0;
    uint16_t claimedHeight = 0;
};

// Every pixel the same colour.
JpegImage makeFlatJpeg(uint32_t width, uint32_t height, std::vector<uint8_t> colour);

// The bytes of the file.
std::string encodeJpeg(const JpegImage& image);

} // namespace testsupport
