/*
 * Packs the fields of ETC1 and PVRTC texture blocks into their bits. The ETC1 writer builds two
 * 32-bit halves and stores them high byte first, while the PVRTC writer stores its two words low
 * byte first. writeUniformPvrtc repeats one such block over a level, and pvrtcOpaqueColours makes
 * a colour word that can be handed to it.
 */
#include "support/CompressedBlockWriter.h"

#include "lumora/video/PixelFormat.h"

namespace testsupport {

Block8 writeEtc1Block(const Etc1Block& block) {
    uint32_t high = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // The mask keeps a negative difference as three-bit two's complement: base 10 with -1,
        // held as 255, gives 10 << 3 | 7, or 87.
        const uint32_t field = block.differential
                                   ? (block.first[channel] & 0x1Fu) << 3 | (block.second[channel] & 0x7u)
                                   : (block.first[channel] & 0xFu) << 4 | (block.second[channel] & 0xFu);
        high |= field << (24 - 8 * channel);
    }
    high |= (block.tables[0] & 0x7u) << 5 | (block.tables[1] & 0x7u) << 2;
    high |= (block.differential ? 2u : 0u) | (block.flip ? 1u : 0u);
    uint32_t low = 0;
    for (uint32_t x = 0; x < 4; ++x)
        for (uint32_t y = 0; y < 4; ++y) {
            const uint32_t index = block.indices[y][x];
            // Texels are numbered down the columns: x 1, y 2 is bit 6, so index 3 there sets bits
            // 22 and 6.
            const uint32_t bit = x * 4 + y;
            low |= (index >> 1 & 1) << (16 + bit) | (index & 1) << bit;
        }
    return Block8{static_cast<uint8_t>(high >> 24), static_cast<uint8_t>(high >> 16),
                  static_cast<uint8_t>(high >> 8),  static_cast<uint8_t>(high),
                  static_cast<uint8_t>(low >> 24),  static_cast<uint8_t>(low >> 16),
                  static_cast<uint8_t>(low >> 8),   static_cast<uint8_t>(low)};
}

Block8 writePvrtcBlock(uint32_t modulation, uint32_t colour) {
    Block8 block{};
    for (int byte = 0; byte < 4; ++byte) {
        block[byte] = static_cast<uint8_t>(modulation >> (8 * byte));
        block[4 + byte] = static_cast<uint8_t>(colour >> (8 * byte));
    }
    return block;
}

std::vector<uint8_t> writeUniformPvrtc(uint32_t width, uint32_t height, uint32_t modulation, uint32_t colour,
                                       bool is2bpp) {
    using namespace lumora::video;
    const E_PIXEL_FORMAT format = is2bpp ? EPF_COMPRESSED_RGBA_PVRTC_2BPP : EPF_COMPRESSED_RGBA_PVRTC_4BPP;
    const Block8 block = writePvrtcBlock(modulation, colour);
    std::vector<uint8_t> data;
    const uint32_t blocks = pixel_format::computeMipLevelSize(format, width, height, 0, false) / block.size();
    for (uint32_t i = 0; i < blocks; ++i)
        data.insert(data.end(), block.begin(), block.end());
    return data;
}

uint32_t pvrtcOpaqueColours(const uint8_t a[3], const uint8_t b[3], bool modeBit) {
    // Bit 15 of each half marks it opaque. A's blue has only four bits because bit 0 holds the
    // mode: A red 31, B blue 31 and a clear mode bit give 0x801FFC00.
    const uint32_t colourA = 0x8000u | (a[0] & 0x1Fu) << 10 | (a[1] & 0x1Fu) << 5 | (a[2] & 0xFu) << 1;
    const uint32_t colourB = 0x8000u | (b[0] & 0x1Fu) << 10 | (b[1] & 0x1Fu) << 5 | (b[2] & 0x1Fu);
    return colourB << 16 | colourA | (modeBit ? 1u : 0u);
}

} // namespace testsupport
