#pragma once

// Shared by the conversion routes; not for use outside the pixel code.

#include "lumora/core/LittleEndian.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumora {
namespace video {
namespace pixel_format {
namespace detail {

// Bytes of the unit a pixel is read and written as by the mask and luminance routes (1 to 4; the
// 3-byte formats use 3), or 0 when the format has none.
uint32_t storageUnitBytes(E_PIXEL_FORMAT format);

// Converts one row of width pixels; reads each pixel whole before writing it.
using CommonRowFunction = void (*)(const uint8_t* source, uint8_t* destination, uint32_t width);

// The row loop of its own for a pair the texture loaders and writers convert between, or null when
// the general routes serve the pair.
CommonRowFunction commonPairRow(E_PIXEL_FORMAT from, E_PIXEL_FORMAT to);

// A pixel of 1 to 4 bytes as a little-endian value, and back.
inline uint32_t readUnit(const uint8_t* pixel, uint32_t bytes) {
    switch (bytes) {
    case 1:
        return pixel[0];
    case 2:
        return core::readLE16(pixel);
    case 3:
        return core::readLE16(pixel) | static_cast<uint32_t>(pixel[2]) << 16;
    default:
        return core::readLE32(pixel);
    }
}

inline void writeUnit(uint8_t* pixel, uint32_t bytes, uint32_t value) {
    switch (bytes) {
    case 4:
        pixel[3] = static_cast<uint8_t>(value >> 24);
        [[fallthrough]];
    case 3:
        pixel[2] = static_cast<uint8_t>(value >> 16);
        [[fallthrough]];
    case 2:
        pixel[1] = static_cast<uint8_t>(value >> 8);
        [[fallthrough]];
    default:
        pixel[0] = static_cast<uint8_t>(value);
    }
}

// Runs convertRow(sourceRow, destinationRow) over the rows in the order and places convert lays down:
// flipped, the first source row becomes the last destination row. In place (source == destination,
// one pitch) the rows of a flip are taken in pairs from the outside in through a scratch row of
// rowBytes; convertRow must then read each pixel whole before writing it. False only when the scratch
// row could not be had.
template <class RowConverter>
bool forEachRow(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
                uint32_t height, size_t rowBytes, bool flip, RowConverter&& convertRow) {
    const auto row = [](auto* base, uint32_t pitch, uint32_t y) {
        return base + static_cast<size_t>(y) * pitch;
    };
    if (source != destination || !flip) {
        for (uint32_t y = 0; y < height; ++y)
            convertRow(row(source, sourcePitch, y),
                       row(destination, destinationPitch, flip ? height - 1 - y : y));
        return true;
    }
    if (height == 0) return true;
    core::CScopedProcessBuffer scratchBlock(rowBytes);
    auto* scratch = static_cast<uint8_t*>(scratchBlock.get());
    if (!scratch) return false;
    uint32_t top = 0;
    uint32_t bottom = height - 1;
    for (; top < bottom; ++top, --bottom) {
        convertRow(row(source, sourcePitch, top), scratch);
        convertRow(row(source, sourcePitch, bottom), row(destination, destinationPitch, top));
        std::memcpy(row(destination, destinationPitch, bottom), scratch, rowBytes);
    }
    if (top == bottom) convertRow(row(source, sourcePitch, top), row(destination, destinationPitch, top));
    return true;
}

} // namespace detail
} // namespace pixel_format
} // namespace video
} // namespace lumora
