#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A PNG file decoded to tightly packed 8-bit RGBA rows, top row first.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The red, green and blue of the pixel at (x, y).
    std::vector<int> rgbAt(int x, int y) const;
};

// False when the file is missing or is not a PNG libpng can read.
bool readPngPixels(const std::string& path, PngPixels& out);

} // namespace testsupport
