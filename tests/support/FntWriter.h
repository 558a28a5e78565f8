#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One glyph of a bitmap font: its pixels (RGBA, packed as 0xRRGGBBAA), run-length encoded on writing,
// or packets given as they stand. No pixels and no packets leave the record empty.
struct FntGlyph {
    uint16_t left = 0;
    uint16_t right = 0;
    std::vector<uint32_t> pixels;
    std::string packets;
};

struct FntFont {
    uint32_t cellWidth = 0;
    uint32_t cellHeight = 0;
    uint32_t baseline = 0;
    uint32_t nominalSize = 16;
    uint32_t spacing = 0;
    uint32_t firstCode = 0;
    std::vector<FntGlyph> glyphs;
};

// One glyph, the code, as a solid white square cell whose baseline is its bottom.
FntFont solidSquareFont(uint32_t code, uint32_t cell);
// A ".fnt" file: the 40-byte header, the offset table and the records, big-endian.
std::string writeFnt(const FntFont& font);
// Runs of equal pixels as repeat packets, the rest as literal packets.
std::string fntPackets(const std::vector<uint32_t>& pixels);
// The 4 bytes of a pixel in file order.
std::string fntPixel(uint32_t rgba);

} // namespace testsupport
