#include "lumora/video/TextureDecompression.h"

#include "lumora/core/LittleEndian.h"

#include <cstddef>
#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kBlockHeight = 4;
constexpr uint32_t kBlockWidth4bpp = 4;
constexpr uint32_t kBlockWidth2bpp = 8;
constexpr uint32_t kMaxBlockWidth = kBlockWidth2bpp;
constexpr uint32_t kBlockBytes = 8;
constexpr uint32_t kMinBlocks = 2;  // a level is never read as fewer than 2 x 2 blocks
constexpr uint32_t kFullWeight = 8; // modulation weights are out of 8
constexpr uint32_t kPixelBytes = 4;

// Modulation weights of the 2-bit values, and in 4-bit punch-through mode (where value 2 also makes
// the pixel transparent).
constexpr int32_t kWeights[4] = {0, 3, 5, 8};
constexpr int32_t kPunchThroughWeights[4] = {0, 4, 4, 8};
constexpr uint32_t kPunchThroughValue = 2;

// The modes of a block's modulation word: 4-bit blocks are standard or punch-through; 2-bit blocks
// hold one bit per pixel, or two bits for every other pixel with the rest interpolated from both
// directions, horizontally only or vertically only.
enum EModulationMode : uint8_t {
    EMM_DIRECT = 0,
    EMM_PUNCH_THROUGH = 1,
    EMM_BOTH = 1,
    EMM_HORIZONTAL,
    EMM_VERTICAL
};

// 2-bit interpolated mode: the bit that tells horizontal from vertical, and the centre pixel's upper
// bit that takes its place.
constexpr uint32_t kDirectionBit = 20;
constexpr uint32_t kCentreUpperBit = 21;

// Colour B: top bit set: RGB 555 in bits 16-30; else ARGB 3444.
SPVRTCColor unpackColorB(uint32_t word) {
    if (word & 0x80000000u)
        return SPVRTCColor{static_cast<int32_t>(word >> 26 & 0x1F), static_cast<int32_t>(word >> 21 & 0x1F),
                           static_cast<int32_t>(word >> 16 & 0x1F), 0xF};
    const auto widen4To5 = [](uint32_t value) { return static_cast<int32_t>(value << 1 | value >> 3); };
    return SPVRTCColor{widen4To5(word >> 24 & 0xF), widen4To5(word >> 20 & 0xF), widen4To5(word >> 16 & 0xF),
                       static_cast<int32_t>((word >> 28 & 0x7) << 1)};
}

// Colour A: top bit (15) set: RGB 554 in bits 1-14; else ARGB 3443.
SPVRTCColor unpackColorA(uint32_t word) {
    const auto widen4To5 = [](uint32_t value) { return static_cast<int32_t>(value << 1 | value >> 3); };
    if (word & 0x8000u)
        return SPVRTCColor{static_cast<int32_t>(word >> 10 & 0x1F), static_cast<int32_t>(word >> 5 & 0x1F),
                           widen4To5(word >> 1 & 0xF), 0xF};
    const uint32_t blue = word >> 1 & 0x7;
    return SPVRTCColor{widen4To5(word >> 8 & 0xF), widen4To5(word >> 4 & 0xF),
                       static_cast<int32_t>(blue << 2 | blue >> 1),
                       static_cast<int32_t>((word >> 12 & 0x7) << 1)};
}

// The bits of a value moved apart to the even bit positions.
uint64_t spreadBits(uint32_t value) {
    uint64_t bits = value;
    bits = (bits | bits << 16) & 0x0000FFFF0000FFFFull;
    bits = (bits | bits << 8) & 0x00FF00FF00FF00FFull;
    bits = (bits | bits << 4) & 0x0F0F0F0F0F0F0F0Full;
    bits = (bits | bits << 2) & 0x3333333333333333ull;
    return (bits | bits << 1) & 0x5555555555555555ull;
}

// Block (x, y) of a grid of blocksX x blocksY (powers of two) in twiddled order: the bits of y and x
// alternate, y lowest, as far as the smaller count goes; the larger coordinate's other bits follow.
uint64_t twiddledIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY) {
    const uint32_t smaller = blocksX < blocksY ? blocksX : blocksY;
    const uint32_t sharedBits = static_cast<uint32_t>(__builtin_ctz(smaller));
    const uint32_t mask = smaller - 1;
    const uint64_t larger = (blocksY < blocksX ? x : y) >> sharedBits;
    return spreadBits(y & mask) | spreadBits(x & mask) << 1 | larger << (2 * sharedBits);
}

// The four blocks around a run of pixels, unpacked: their colours and the modulation of their pixels
// laid out as one picture two blocks wide and high.
struct SQuad {
    SPVRTCCorners corners;
    uint8_t values[2 * kBlockHeight][2 * kMaxBlockWidth];
    uint8_t modes[2 * kBlockHeight][2 * kMaxBlockWidth];
};

void unpackModulation(SQuad& quad, uint32_t modulation, uint32_t colour, bool is2bpp, uint32_t left,
                      uint32_t top) {
    const uint32_t blockWidth = is2bpp ? kBlockWidth2bpp : kBlockWidth4bpp;
    uint8_t mode = colour & 1;
    if (!is2bpp || mode == EMM_DIRECT) {
        // 4-bit blocks: two bits per pixel; direct 2-bit blocks: one bit, 1 being full weight.
        const uint32_t bits = is2bpp ? 1 : 2;
        for (uint32_t y = 0; y < kBlockHeight; ++y)
            for (uint32_t x = 0; x < blockWidth; ++x, modulation >>= bits) {
                quad.modes[top + y][left + x] = mode;
                quad.values[top + y][left + x] = is2bpp ? (modulation & 1) * 3 : modulation & 3;
            }
        return;
    }
    if (modulation & 1) {
        mode = modulation >> kDirectionBit & 1 ? EMM_VERTICAL : EMM_HORIZONTAL;
        // The centre pixel gives up its lower bit to the direction; its upper bit stands for both.
        modulation = (modulation & ~(1u << kDirectionBit)) | (modulation >> kCentreUpperBit & 1)
                                                                 << kDirectionBit;
    }
    // The first pixel's lower bit is the mode flag; its upper bit stands for both.
    modulation = (modulation & ~1u) | (modulation >> 1 & 1);
    for (uint32_t y = 0; y < kBlockHeight; ++y)
        for (uint32_t x = 0; x < blockWidth; ++x) {
            quad.modes[top + y][left + x] = mode;
            if ((x ^ y) & 1) continue;
            quad.values[top + y][left + x] = modulation & 3;
            modulation >>= 2;
        }
}

void unpackCorner(SQuad& quad, const uint8_t* blocks, bool is2bpp, uint32_t corner, uint32_t blockX,
                  uint32_t blockY, uint32_t blocksX, uint32_t blocksY) {
    const uint32_t dx = corner & 1;
    const uint32_t dy = corner >> 1;
    const uint32_t x = (blockX + dx) & (blocksX - 1);
    const uint32_t y = (blockY + dy) & (blocksY - 1);
    const uint8_t* block = blocks + static_cast<size_t>(twiddledIndex(x, y, blocksX, blocksY)) * kBlockBytes;
    const uint32_t modulation = core::readLE32(block);
    const uint32_t colour = core::readLE32(block + 4);
    quad.corners.a[corner] = unpackColorA(colour);
    quad.corners.b[corner] = unpackColorB(colour);
    unpackModulation(quad, modulation, colour, is2bpp, dx * (is2bpp ? kBlockWidth2bpp : kBlockWidth4bpp),
                     dy * kBlockHeight);
}

// The quad whose upper left block is (blockX, blockY). Following the quad on its left, it keeps that
// quad's right blocks as its left ones and unpacks only the two new blocks.
void unpackQuad(SQuad& quad, const uint8_t* blocks, bool is2bpp, uint32_t blockX, uint32_t blockY,
                uint32_t blocksX, uint32_t blocksY, bool followsLeft) {
    if (!followsLeft) {
        for (uint32_t corner = 0; corner < 4; ++corner)
            unpackCorner(quad, blocks, is2bpp, corner, blockX, blockY, blocksX, blocksY);
        return;
    }
    const uint32_t blockWidth = is2bpp ? kBlockWidth2bpp : kBlockWidth4bpp;
    for (uint32_t y = 0; y < 2 * kBlockHeight; ++y) {
        std::memcpy(quad.values[y], quad.values[y] + blockWidth, blockWidth);
        std::memcpy(quad.modes[y], quad.modes[y] + blockWidth, blockWidth);
    }
    quad.corners.a[0] = quad.corners.a[1];
    quad.corners.b[0] = quad.corners.b[1];
    quad.corners.a[2] = quad.corners.a[3];
    quad.corners.b[2] = quad.corners.b[3];
    unpackCorner(quad, blocks, is2bpp, 1, blockX, blockY, blocksX, blocksY);
    unpackCorner(quad, blocks, is2bpp, 3, blockX, blockY, blocksX, blocksY);
}

// The modulation weight of a pixel of the quad, and whether it is punched through.
int32_t modulationWeight(const SQuad& quad, bool is2bpp, uint32_t x, uint32_t y, bool& punchThrough) {
    const uint8_t mode = quad.modes[y][x];
    const uint8_t value = quad.values[y][x];
    punchThrough = false;
    if (!is2bpp) {
        if (mode == EMM_PUNCH_THROUGH) {
            punchThrough = value == kPunchThroughValue;
            return kPunchThroughWeights[value];
        }
        return kWeights[value];
    }
    if (mode == EMM_DIRECT || ((x ^ y) & 1) == 0) return kWeights[value];
    const auto at = [&quad](uint32_t column, uint32_t row) { return kWeights[quad.values[row][column]]; };
    if (mode == EMM_HORIZONTAL) return (at(x - 1, y) + at(x + 1, y) + 1) / 2;
    if (mode == EMM_VERTICAL) return (at(x, y - 1) + at(x, y + 1) + 1) / 2;
    return (at(x, y - 1) + at(x, y + 1) + at(x - 1, y) + at(x + 1, y) + 2) / 4;
}

// Colours A and B along one row of a quad: with P, Q, R, S the corners, W x H the block size and y
// the row, the weighted sum at column x is start + x * step, where start = W * ((H - y) P + y R) and
// step = (H - y)(Q - P) + y (S - R). The sums are the stored values times W x H.
struct SInterpolationRow {
    int32_t start[8]; // A red, green, blue, alpha, then B
    int32_t step[8];
};

void channels(const SPVRTCColor& colour, int32_t* values) {
    values[0] = colour.red;
    values[1] = colour.green;
    values[2] = colour.blue;
    values[3] = colour.alpha;
}

SInterpolationRow interpolationRow(const SPVRTCCorners& corners, bool is2bpp, uint32_t row) {
    const int32_t width = is2bpp ? kBlockWidth2bpp : kBlockWidth4bpp;
    const int32_t below = static_cast<int32_t>(row);
    const int32_t above = static_cast<int32_t>(kBlockHeight) - below;
    SInterpolationRow result;
    for (uint32_t colour = 0; colour < 2; ++colour) {
        const SPVRTCColor* source = colour == 0 ? corners.a : corners.b;
        int32_t p[4], q[4], r[4], s[4];
        channels(source[0], p);
        channels(source[1], q);
        channels(source[2], r);
        channels(source[3], s);
        for (uint32_t channel = 0; channel < 4; ++channel) {
            result.start[colour * 4 + channel] = width * (above * p[channel] + below * r[channel]);
            result.step[colour * 4 + channel] =
                above * (q[channel] - p[channel]) + below * (s[channel] - r[channel]);
        }
    }
    return result;
}

// The sums are 16 times the 5-bit colour (4-bit alpha) values, 32 times in 2-bit mode; widened to 8
// bits by repeating their top bits.
SPVRTCColor widenPVRTCColor(const int32_t* sums, bool is2bpp) {
    const int32_t extra = is2bpp ? 1 : 0;
    const auto widenColour = [extra](int32_t value) {
        return (value >> (6 + extra)) + (value >> (1 + extra));
    };
    return SPVRTCColor{widenColour(sums[0]), widenColour(sums[1]), widenColour(sums[2]),
                       (sums[3] >> (4 + extra)) + (sums[3] >> extra)};
}

void colorsAt(const SInterpolationRow& line, bool is2bpp, uint32_t column, SPVRTCColor& a, SPVRTCColor& b) {
    int32_t sums[8];
    for (uint32_t i = 0; i < 8; ++i)
        sums[i] = line.start[i] + static_cast<int32_t>(column) * line.step[i];
    a = widenPVRTCColor(sums, is2bpp);
    b = widenPVRTCColor(sums + 4, is2bpp);
}

uint8_t mix(int32_t a, int32_t b, int32_t weight) {
    return static_cast<uint8_t>(((b - a) * weight + a * static_cast<int32_t>(kFullWeight)) >> 3);
}

} // namespace

void interpolatePVRTCColors(const SPVRTCCorners& corners, bool is2bpp, uint32_t column, uint32_t row,
                            SPVRTCColor& a, SPVRTCColor& b) {
    colorsAt(interpolationRow(corners, is2bpp, row), is2bpp, column, a, b);
}

void decompressPVRTC(const void* source, bool is2bpp, uint32_t width, uint32_t height, uint8_t* output) {
    const uint32_t blockWidth = is2bpp ? kBlockWidth2bpp : kBlockWidth4bpp;
    const uint32_t blocksX = width / blockWidth > kMinBlocks ? width / blockWidth : kMinBlocks;
    const uint32_t blocksY = height / kBlockHeight > kMinBlocks ? height / kBlockHeight : kMinBlocks;
    const uint32_t spanX = blocksX * blockWidth;
    const uint32_t spanY = blocksY * kBlockHeight;
    const auto* blocks = static_cast<const uint8_t*>(source);
    SQuad quad;
    // Each group of four blocks colours the pixels between the centres of its blocks, wrapping around
    // at the edges of the (at least two blocks wide and high) level.
    for (uint32_t quadY = 0; quadY < blocksY; ++quadY) {
        bool previousUnpacked = false;
        for (uint32_t quadX = 0; quadX < blocksX; ++quadX) {
            bool unpacked = false;
            for (uint32_t row = 0; row < kBlockHeight; ++row) {
                const uint32_t y = (quadY * kBlockHeight + kBlockHeight / 2 + row) & (spanY - 1);
                if (y >= height) continue;
                SInterpolationRow line;
                bool lineReady = false;
                for (uint32_t column = 0; column < blockWidth; ++column) {
                    const uint32_t x = (quadX * blockWidth + blockWidth / 2 + column) & (spanX - 1);
                    if (x >= width) continue;
                    if (!unpacked) {
                        unpackQuad(quad, blocks, is2bpp, quadX, quadY, blocksX, blocksY, previousUnpacked);
                        unpacked = true;
                    }
                    if (!lineReady) {
                        line = interpolationRow(quad.corners, is2bpp, row);
                        lineReady = true;
                    }
                    SPVRTCColor a, b;
                    colorsAt(line, is2bpp, column, a, b);
                    bool punchThrough = false;
                    const int32_t weight = modulationWeight(quad, is2bpp, column + blockWidth / 2,
                                                            row + kBlockHeight / 2, punchThrough);
                    uint8_t* out = output + (static_cast<size_t>(y) * width + x) * kPixelBytes;
                    out[0] = mix(a.red, b.red, weight);
                    out[1] = mix(a.green, b.green, weight);
                    out[2] = mix(a.blue, b.blue, weight);
                    out[3] = punchThrough ? 0 : mix(a.alpha, b.alpha, weight);
                }
            }
            previousUnpacked = unpacked;
        }
    }
}

} // namespace video
} // namespace lumora
