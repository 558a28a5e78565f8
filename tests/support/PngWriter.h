#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A PNG file to write: its header fields, its rows exactly as the file stores them (samples of
// bitDepth bits, packed, each row starting on a byte), and the optional palette and transparency.
struct PngImage {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha
    int bitDepth = 8;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;      // red, green, blue per entry
    std::vector<uint8_t> paletteAlpha; // alpha per leading palette entry
    int transparentGrey = -1;          // the grey value that is transparent, or none
};

// An 8-bit grey image whose pixel (column, row) is value(column, row).
template <class ValueOf> PngImage makeGreyPng(uint32_t width, uint32_t height, ValueOf value) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.rows.resize(static_cast<size_t>(width) * height);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t column = 0; column < width; ++column)
            image.rows[static_cast<size_t>(row) * width + column] = static_cast<uint8_t>(value(column, row));
    return image;
}

// The bytes of an 8-bit RGB PNG of one colour.
std::string encodeSolidRgbPng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue);

// The bytes of the PNG file.
std::string encodePng(const PngImage& image);
// The header and the rows exactly as the file stores them (no palette or transparency); false when
// the bytes are not a PNG that libpng reads.
bool decodePng(const std::string& bytes, PngImage& out);

// A PNG file that is only its header: 8-bit RGBA of the given size, and an empty data chunk.
std::string encodePngHeaderOnly(uint32_t width, uint32_t height);

} // namespace testsupport
