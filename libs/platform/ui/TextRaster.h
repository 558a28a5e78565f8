#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One line of text drawn in the system font: its coverage, a byte a pixel, `width` by `height` rows
// top first, the baseline `ascent` rows below the top.
struct TextCoverage {
    int width = 0;
    int height = 0;
    int ascent = 0;
    std::vector<uint8_t> alpha;
};

// The line at `pixelSize` pixels, laid out with the font's advances and kerning as textWidth measures
// it; empty without the font.
TextCoverage rasterizeLine(const std::string& utf8, float pixelSize);

} // namespace platform
