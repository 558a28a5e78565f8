#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

using Block8 = std::array<uint8_t, 8>;

// An ETC1 block: the 64-bit word stored big-endian.
struct Etc1Block {
    bool differential = false;
    bool flip = false;             // sub-blocks 4 x 2 one above the other, else 2 x 4 side by side
    uint8_t first[3] = {0, 0, 0};  // red, green, blue: 4 bits each, or 5 bits in differential mode
    uint8_t second[3] = {0, 0, 0}; // 4 bits each; in differential mode 3-bit signed differences (-4..3)
    uint8_t tables[2] = {0, 0};    // 0..7
    uint8_t indices[4][4] = {};    // [row][column], 0..3: +small, +large, -small, -large modifier
};

Block8 writeEtc1Block(const Etc1Block& block);

// A PVRTC block: the modulation word, then the colour word, both little-endian.
Block8 writePvrtcBlock(uint32_t modulation, uint32_t colour);

// A width x height PVRTC level (4 bits per pixel, or 2) whose every block holds the same modulation and
// colour words.
std::vector<uint8_t> writeUniformPvrtc(uint32_t width, uint32_t height, uint32_t modulation, uint32_t colour,
                                       bool is2bpp = false);

// Colour word of two opaque colours: A red and green of 5 bits, blue of 4; B 5 bits each; the mode bit.
uint32_t pvrtcOpaqueColours(const uint8_t a[3], const uint8_t b[3], bool modeBit);

} // namespace testsupport
