/*
 * Works out how many bytes rows, mip levels, volumes and whole mip chains of a pixel format take,
 * and swaps the bytes of multi-byte components. The size functions build on one another: a level's
 * size comes from its reduced dimensions and the format's descriptor, a volume multiplies it by
 * the reduced depth, and a chain adds up the volumes. The arithmetic runs in 64 bits, and the
 * 32-bit forms cap the finished result once, at the end.
 */
#include "lumora/video/PixelFormat.h"

#include <cstring>
#include <limits>

namespace lumora {
namespace video {
namespace pixel_format {
namespace {

constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kShiftLimit = 32; // a dimension shifted this far or further is 0

// Caps instead of cutting off high bits: 4294967296 would otherwise become 0.
uint32_t saturate(uint64_t size) {
    constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(size < kLargest ? size : kLargest);
}

// A level's dimension: halved once per level, never below 1.
uint32_t levelDimension(uint32_t dimension, uint32_t level) {
    // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test. A dimension of 20
    // is 2 at level 3 and 1 from level 4 on; a dimension of 0 also counts as 1.
    const uint32_t reduced = level < kShiftLimit ? dimension >> level : 0;
    return reduced ? reduced : 1;
}

// The divisor must not be 0. Taking 64-bit values keeps the sum from wrapping for any 32-bit
// dimension; 5 over 4 gives 8 / 4 = 2.
uint64_t divideRoundingUp(uint64_t value, uint64_t divisor) {
    return (value + divisor - 1) / divisor;
}

// Bytes of one 2D level of width x height pixels, raised to the format's smallest level size.
uint64_t levelBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height) {
    const SPixelFormatDesc& desc = getDesc(format);
    uint64_t size;
    // Compressed sizes count whole blocks both ways. Otherwise the division comes before the
    // multiplication by height, so a row is cut to whole bytes just as in computePitch64.
    if (isCompressed(format))
        size = divideRoundingUp(width, desc.blockWidth) * desc.bytesPerBlock *
               divideRoundingUp(height, desc.blockHeight);
    else
        size = static_cast<uint64_t>(width) * desc.bitsPerPixel / kBitsPerByte * height;
    // The minimum applies to each level, so the small levels at the end of a chain can take more
    // than their pixels need.
    return size < desc.minDataSize ? desc.minDataSize : size;
}

// Depth is halved per level like width and height, so it means the slices of a volume, not the
// layers of an array.
uint64_t levelVolumeBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                          uint32_t level, bool uniformPitch) {
    return computeMipLevelSize64(format, width, height, level, uniformPitch) * levelDimension(depth, level);
}

} // namespace

// Relies on the order of the enumerators: a new compressed format has to lie between these two.
bool isCompressed(E_PIXEL_FORMAT format) {
    return format >= EPF_COMPRESSED_RGB_S3TC_DXT1 && format <= EPF_COMPRESSED_3DC_XY;
}

// Also a range over the enumerators, so the float formats must stay together.
bool isFloat(E_PIXEL_FORMAT format) {
    return format >= EPF_RGB16F && format <= EPF_LF;
}

// For compressed formats this is a row of blocks: width 10 with blocks 4 wide of 8 bytes gives 3 *
// 8 = 24. The minimum level size plays no part here.
uint64_t computePitch64(E_PIXEL_FORMAT format, uint32_t width) {
    const SPixelFormatDesc& desc = getDesc(format);
    if (isCompressed(format)) return divideRoundingUp(width, desc.blockWidth) * desc.bytesPerBlock;
    return static_cast<uint64_t>(width) * desc.bitsPerPixel / kBitsPerByte;
}

uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width) {
    return saturate(computePitch64(format, width));
}

// uniformPitch holds the width at level 0 while the height still shrinks: 256 x 64 at level 2
// counts as 256 x 16 instead of 64 x 16.
uint64_t computeMipLevelSize64(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t level,
                               bool uniformPitch) {
    return levelBytes(format, uniformPitch ? width : levelDimension(width, level),
                      levelDimension(height, level));
}

uint32_t computeMipLevelSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t level,
                             bool uniformPitch) {
    return saturate(computeMipLevelSize64(format, width, height, level, uniformPitch));
}

// Multiplies by depth as given, so a depth of 0 gives 0, unlike the per-level functions, which
// raise it to 1.
uint32_t computeImageSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth) {
    return saturate(levelBytes(format, width, height) * depth);
}

uint32_t computeMipLevelVolumeSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                                   uint32_t level, bool uniformPitch) {
    return saturate(levelVolumeBytes(format, width, height, depth, level, uniformPitch));
}

uint32_t computeMipChainSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                             uint32_t levelCount, bool uniformPitch) {
    return saturate(computeMipChainSize64(format, width, height, depth, levelCount, uniformPitch));
}

uint64_t computeMipChainSize64(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                               uint32_t levelCount, bool uniformPitch) {
    uint64_t size = 0;
    // No levels give 0. Levels beyond 1 x 1 x 1 keep adding the smallest size, as levelCount is
    // not limited here.
    for (uint32_t level = 0; level < levelCount; ++level)
        size += levelVolumeBytes(format, width, height, depth, level, uniformPitch);
    return size;
}

// A depth of 1 stays 1 at every level.
uint32_t computeMipChainSize2D(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t levelCount,
                               bool uniformPitch) {
    return computeMipChainSize(format, width, height, 1, levelCount, uniformPitch);
}

bool swapComponentBytes(E_PIXEL_FORMAT format, const void* source, uint32_t byteCount, bool skip,
                        void* destination) {
    const uint8_t type = getDesc(format).componentType;
    // Nothing is copied in this case, so with a separate destination the caller must still use the
    // source.
    if (isCompressed(format) || skip || type == EPCT_UNSIGNED_BYTE) return false;
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    if (type == EPCT_UNSIGNED_SHORT || type == EPCT_HALF_FLOAT) {
        // Whole 16-bit units only; an odd last byte stays as it is.
        for (uint32_t offset = 0; offset + 1 < byteCount; offset += 2) {
            // Saved before the first write, which would overwrite it when both pointers are the
            // same.
            const uint8_t first = from[offset];
            to[offset] = from[offset + 1];
            to[offset + 1] = first;
        }
        return true;
    }
    // Units of four bytes for the remaining types; one to three bytes left at the end are not
    // written. With byteCount 10, the units at 0 and 4 are swapped and bytes 8 and 9 are left.
    for (uint32_t offset = 0; offset + 3 < byteCount; offset += 4) {
        uint8_t word[4];
        // The copy allows swapping in place and puts no alignment demand on the source.
        std::memcpy(word, from + offset, sizeof(word));
        to[offset] = word[3];
        to[offset + 1] = word[2];
        to[offset + 2] = word[1];
        to[offset + 3] = word[0];
    }
    return true;
}

} // namespace pixel_format
} // namespace video
} // namespace lumora
