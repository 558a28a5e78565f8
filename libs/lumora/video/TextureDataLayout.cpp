/*
 * Works out where mipmap levels lie in a file's pixel data and how many bytes they take. The
 * layout class walks the chain once, in its constructor, and keeps running offsets, so later
 * queries are plain lookups. Products of pitch and rows are widened to 64 bits before multiplying.
 */
#include "lumora/video/TextureDataLayout.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace detail {
namespace texturedata {
namespace {

constexpr uint32_t kShiftLimit = 32;

uint64_t blockRows(E_PIXEL_FORMAT format, uint32_t rows) {
    const uint32_t blockHeight = pixel_format::getDesc(format).blockHeight;
    // Rounds up, so a partly filled block row counts as a whole one: 5 rows in blocks 4 high give
    // 2.
    return (uint64_t(rows) + blockHeight - 1) / blockHeight;
}

} // namespace

uint32_t fullChainLength(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t largest = std::max({width, height, depth});
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

uint32_t levelDimension(uint32_t dimension, uint32_t level) {
    // Shifting a 32-bit value by 32 or more is undefined, so such levels take 0 here, which the
    // next line turns into 1.
    const uint32_t reduced = level < kShiftLimit ? dimension >> level : 0;
    return reduced ? reduced : 1;
}

uint64_t sourceExtent(E_PIXEL_FORMAT format, uint32_t pitch, uint32_t width, uint32_t rows) {
    // Block decoders read whole blocks, and at least the format's smallest level.
    const uint64_t byRows = uint64_t(pitch) * blockRows(format, rows);
    const uint64_t whole = pixel_format::computeMipLevelSize64(format, width, rows, 0, false);
    return std::max(byRows, whole);
}

CFileLayout::CFileLayout(const ITextureDataInfo& info, const STextureDesc& desc) {
    const E_PIXEL_FORMAT format = desc.PixelFormat;
    const uint32_t depth = desc.Type == ETT_3D ? desc.Depth : 1;
    const bool uniformPitch = desc.Layout == ETL_LINEAR_UNIFORM_PITCH;
    const uint32_t levels = desc.HasMipmaps ? fullChainLength(desc.Width, desc.Height, depth) : 1;
    // There is one offset more than there are levels: the last is the face size, and a level's
    // size is the difference of two neighbours.
    offsets_.push_back(0);
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t height = levelDimension(desc.Height, level);
        const uint32_t slices = levelDimension(depth, level);
        uint32_t pitch = info.getPitch(level);
        uint64_t size;
        // Without a pitch from the file description, one is computed from the format; with a
        // uniform pitch, smaller levels keep rows as long as those of level 0.
        if (pitch == 0) {
            pitch = pixel_format::computePitch(format,
                                               uniformPitch ? desc.Width : levelDimension(desc.Width, level));
            size = pixel_format::computeMipLevelSize64(format, desc.Width, desc.Height, level, uniformPitch) *
                   slices;
        } else {
            size = uint64_t(pitch) * blockRows(format, height) * slices;
        }
        pitches_.push_back(pitch);
        offsets_.push_back(offsets_.back() + size);
    }
}

} // namespace texturedata
} // namespace detail
} // namespace video
} // namespace lumora
