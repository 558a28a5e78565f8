/*
 * Turns block-compressed images into plain pixels, choosing a decoder by source format. ETC1 is
 * decoded block by block into R8G8B8, PVRTC as a whole image into R8G8B8A8. Either result goes
 * straight to the caller's memory when format and, for PVRTC, pitch allow it; otherwise it goes
 * through a temporary image and pixel_format::convert. Failures are reported by a false return,
 * with a log entry for those detected here.
 */
#include "lumora/video/TextureDecompression.h"

#include "lumora/core/Printer.h"
#include "lumora/video/PixelConversion.h"

#include <cstring>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kBlockSide = 4;
constexpr uint32_t kBlockBytes = 8;
constexpr uint32_t kRGBBytes = 3;
constexpr uint32_t kRGBABytes = 4;

// Intensity modifiers of the ETC1 tables: the small and the large one of each; pixel index 0 adds the
// small, 1 the large, 2 subtracts the small, 3 the large.
constexpr int32_t kModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                      {18, 60}, {24, 80}, {33, 106}, {47, 183}};

uint8_t clampToByte(int32_t value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Repeats the four bits in both halves of the byte, so that 0 stays 0 and 15 becomes 255; 10 gives
// 0xAA.
int32_t widen4(uint32_t value) {
    return static_cast<int32_t>(value << 4 | value);
}

// Fills the low three bits with the top three, so that the full range is reached: 31 gives 248 + 7
// = 255, and 16 gives 128 + 4 = 132.
int32_t widen5(uint32_t value) {
    return static_cast<int32_t>(value << 3 | value >> 2);
}

// A 3-bit two's-complement difference.
int32_t signExtend3(uint32_t value) {
    // Values 4 to 7 stand for -4 to -1, so 5 gives -3.
    return value & 4 ? static_cast<int32_t>(value) - 8 : static_cast<int32_t>(value);
}

// Zero is not a power of two here, although the bit test alone would accept it.
bool isPowerOfTwo(uint32_t value) {
    return value && !(value & (value - 1));
}

// Decodes whole and clipped 4 x 4 blocks into R8G8B8 rows; with flip the last row is filled first.
void decodeETC1(const uint8_t* source, uint32_t sourcePitch, uint8_t* output, uint32_t outputPitch,
                uint32_t width, uint32_t height, bool flip) {
    const uint32_t blockColumns = (width + kBlockSide - 1) / kBlockSide;
    const uint32_t blockRows = (height + kBlockSide - 1) / kBlockSide;
    uint8_t pixels[kBlockSide * kBlockSide * kRGBBytes];
    for (uint32_t blockRow = 0; blockRow < blockRows; ++blockRow) {
        // The source pitch is the distance between rows of blocks, not rows of pixels.
        const uint8_t* block = source + static_cast<size_t>(blockRow) * sourcePitch;
        for (uint32_t blockColumn = 0; blockColumn < blockColumns; ++blockColumn, block += kBlockBytes) {
            // A block is decoded whole into a scratch array even at the right or bottom edge; the
            // copy below then clips it, so the output needs no padding.
            decodeETC1Block(block, pixels);
            const uint32_t left = blockColumn * kBlockSide;
            // An image 10 wide has 3 block columns; the last starts at 8 and supplies 2 pixels per
            // row.
            const uint32_t columns = width - left < kBlockSide ? width - left : kBlockSide;
            for (uint32_t y = 0; y < kBlockSide && blockRow * kBlockSide + y < height; ++y) {
                const uint32_t row = blockRow * kBlockSide + y;
                // With flip and a height of 6, row 0 goes to output row 5 and row 5 to output row
                // 0.
                uint8_t* out = output + static_cast<size_t>(flip ? height - 1 - row : row) * outputPitch +
                               static_cast<size_t>(left) * kRGBBytes;
                std::memcpy(out, pixels + y * kBlockSide * kRGBBytes, columns * kRGBBytes);
            }
        }
    }
}

std::unique_ptr<uint8_t[]> allocateDecoded(uint32_t width, uint32_t height, uint32_t pixelBytes) {
    // The size is computed in size_t from the first factor on, rather than in 32 bits.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow)
                                          uint8_t[static_cast<size_t>(width) * height * pixelBytes]);
    if (!buffer) os::Printer::log("not enough memory for decompression", ELL_ERROR);
    return buffer;
}

bool decompressETC1(const uint8_t* source, uint32_t sourcePitch, E_PIXEL_FORMAT destinationFormat,
                    uint8_t* destination, uint32_t destinationPitch, uint32_t width, uint32_t height,
                    bool flip) {
    if (destinationFormat == EPF_R8G8B8) {
        decodeETC1(source, sourcePitch, destination, destinationPitch, width, height, flip);
        return true;
    }
    const std::unique_ptr<uint8_t[]> decoded = allocateDecoded(width, height, kRGBBytes);
    if (!decoded) return false;
    decodeETC1(source, sourcePitch, decoded.get(), width * kRGBBytes, width, height, flip);
    // The rows were already flipped while decoding, so the conversion must not flip them a second
    // time.
    return pixel_format::convert(EPF_R8G8B8, decoded.get(), width * kRGBBytes, destinationFormat, destination,
                                 destinationPitch, width, height, false);
}

bool decompressPVRTCLevel(E_PIXEL_FORMAT sourceFormat, const uint8_t* source, uint32_t sourcePitch,
                          E_PIXEL_FORMAT destinationFormat, uint8_t* destination, uint32_t destinationPitch,
                          uint32_t width, uint32_t height, bool flip) {
    // The decoder is given no pitch, so the blocks must be packed as the format itself lays them
    // out.
    if (sourcePitch != pixel_format::computePitch(sourceFormat, width)) {
        os::Printer::log("decompressing PVRTC formats with non \"natural\" pitch size not supported",
                         ELL_ERROR);
        return false;
    }
    // Empty levels succeed here, before the power-of-two test, which would reject a size of 0.
    if (width == 0 || height == 0) return true;
    // The blocks wrap around at the image's edges, which only sizes of powers of two keep inside the data.
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        os::Printer::log("decompressing PVRTC formats with sizes that are not powers of two not supported",
                         ELL_ERROR);
        return false;
    }
    const bool is2bpp =
        sourceFormat == EPF_COMPRESSED_RGB_PVRTC_2BPP || sourceFormat == EPF_COMPRESSED_RGBA_PVRTC_2BPP;
    const uint32_t naturalPitch = width * kRGBABytes;
    // The decoder writes tightly packed R8G8B8A8, so the destination can serve as its output only
    // when both format and pitch match that.
    const bool direct = destinationFormat == EPF_R8G8B8A8 && destinationPitch == naturalPitch;
    std::unique_ptr<uint8_t[]> decoded;
    if (!direct) {
        os::Printer::logWithHint(
            "slow path decompression",
            "destination is not R8G8B8A8 or does not have the \"natural\" pitch of that format", ELL_WARNING);
        decoded = allocateDecoded(width, height, kRGBABytes);
        if (!decoded) return false;
    }
    uint8_t* output = direct ? destination : decoded.get();
    decompressPVRTC(source, is2bpp, width, height, output);
    // The decoder does not flip, so even a direct decode goes on to the conversion when a flip is
    // wanted, with source and destination then being the same memory.
    if (direct && !flip) return true;
    return pixel_format::convert(EPF_R8G8B8A8, output, naturalPitch, destinationFormat, destination,
                                 destinationPitch, width, height, flip);
}

} // namespace

// Reads 8 bytes and writes 16 pixels of 3 bytes, 48 in all, in rows from the top. Both halves are
// assembled most significant byte first, so the result does not depend on the machine's byte
// order.
void decodeETC1Block(const uint8_t* block, uint8_t* pixels) {
    const uint32_t high = static_cast<uint32_t>(block[0]) << 24 | static_cast<uint32_t>(block[1]) << 16 |
                          static_cast<uint32_t>(block[2]) << 8 | block[3];
    const uint32_t indices = static_cast<uint32_t>(block[4]) << 24 | static_cast<uint32_t>(block[5]) << 16 |
                             static_cast<uint32_t>(block[6]) << 8 | block[7];
    const bool differential = (high & 0x2) != 0;
    const bool flipped = (high & 0x1) != 0;
    // Base colours of the two sub-blocks, red, green, blue.
    int32_t base[2][3];
    for (uint32_t channel = 0; channel < 3; ++channel) {
        const uint32_t field = high >> (24 - 8 * channel) & 0xFF;
        if (differential) {
            const uint32_t first = field >> 3;
            // The second colour is the first plus a signed difference, kept to five bits. A field
            // of 0xA5 holds 20 and -3, giving 17, which widen to 165 and 140. A sum out of range
            // wraps: 2 - 3 becomes 31.
            const uint32_t second = (first + static_cast<uint32_t>(signExtend3(field & 0x7))) & 0x1F;
            base[0][channel] = widen5(first);
            base[1][channel] = widen5(second);
        } else {
            // Here the two colours are independent four-bit values: a field of 0xA5 gives 170 and
            // 85.
            base[0][channel] = widen4(field >> 4);
            base[1][channel] = widen4(field & 0xF);
        }
    }
    const uint32_t tables[2] = {high >> 5 & 0x7, high >> 2 & 0x7};
    for (uint32_t y = 0; y < kBlockSide; ++y) {
        for (uint32_t x = 0; x < kBlockSide; ++x) {
            // The flip bit chooses how the block is halved: one half above the other when set,
            // side by side when clear.
            const uint32_t sub = flipped ? (y >= 2) : (x >= 2);
            // Pixels are numbered down the columns: bit x * 4 + y of each half holds pixel (x, y).
            const uint32_t bit = x * kBlockSide + y;
            // The upper half of the word supplies the sign and the lower half the size. In table
            // 0, index 3 subtracts 8 and index 0 adds 2.
            const uint32_t index = (indices >> (16 + bit) & 1) << 1 | (indices >> bit & 1);
            const int32_t modifier = kModifiers[tables[sub]][index & 1];
            const int32_t signedModifier = index & 2 ? -modifier : modifier;
            uint8_t* pixel = pixels + (y * kBlockSide + x) * kRGBBytes;
            for (uint32_t channel = 0; channel < 3; ++channel)
                pixel[channel] = clampToByte(base[sub][channel] + signedModifier);
        }
    }
}

namespace pixel_format {

// Sends a level to the decoder for its format; formats without one are logged and refused, leaving
// the destination untouched.
bool decompress(E_PIXEL_FORMAT sourceFormat, const uint8_t* source, uint32_t sourcePitch,
                E_PIXEL_FORMAT destinationFormat, uint8_t* destination, uint32_t destinationPitch,
                uint32_t width, uint32_t height, bool flip) {
    switch (sourceFormat) {
    case EPF_COMPRESSED_RGB_S3TC_DXT1:
    case EPF_COMPRESSED_RGBA_S3TC_DXT1:
    case EPF_COMPRESSED_RGBA_S3TC_DXT3:
    case EPF_COMPRESSED_RGBA_S3TC_DXT5:
        os::Printer::log("decompression of DXT formats not implemented", ELL_ERROR);
        return false;
    case EPF_COMPRESSED_RGB8_ETC:
        return decompressETC1(source, sourcePitch, destinationFormat, destination, destinationPitch, width,
                              height, flip);
    case EPF_COMPRESSED_RGB_PVRTC_2BPP:
    case EPF_COMPRESSED_RGBA_PVRTC_2BPP:
    case EPF_COMPRESSED_RGB_PVRTC_4BPP:
    case EPF_COMPRESSED_RGBA_PVRTC_4BPP:
        return decompressPVRTCLevel(sourceFormat, source, sourcePitch, destinationFormat, destination,
                                    destinationPitch, width, height, flip);
    default:
        os::Printer::logWithHint("decompression of this compressed format not implemented",
                                 getName(sourceFormat), ELL_ERROR);
        return false;
    }
}

} // namespace pixel_format
} // namespace video
} // namespace lumora
