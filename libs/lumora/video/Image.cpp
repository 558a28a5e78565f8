/*
 * Holds an image's pixels in one memory block and hands out single colours and mip level pointers
 * from it. The constructors settle size and ownership first, then call allocate, which completes
 * whatever is still unset; copying and level indexing come after that. A failure on the way runs
 * dropData, so the later steps test data_ before they touch it. The destructor relies on ownsData_
 * and on null pointers being harmless to delete.
 */
#include "lumora/video/Image.h"

#include <cstring>
#include <limits>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint64_t kLargestDataSize = std::numeric_limits<uint32_t>::max();

// Repeats the top bits in the freed low ones so that the full range is reached: 31 gives 248 | 7 =
// 255 and 16 gives 128 | 4 = 132, where a plain shift would stop at 248. The value must be below
// 32.
uint8_t widen5(uint32_t value) {
    return static_cast<uint8_t>(value << 3 | value >> 2);
}

uint8_t widen6(uint32_t value) {
    return static_cast<uint8_t>(value << 2 | value >> 4);
}

} // namespace

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size)
    : format_(format), size_(size) {
    allocate();
}

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size, void* data, bool useInPlace,
               bool ownsData)
    : format_(format), size_(size) {
    if (useInPlace) {
        // A null pointer given in place leaves data_ null, so allocate makes a block and sets
        // ownsData_ to true whatever the caller passed.
        data_ = static_cast<uint8_t*>(data);
        ownsData_ = ownsData;
    }
    allocate();
    if (!useInPlace && data_ && data) std::memcpy(data_, data, dataSize_);
}

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size, void* data, uint32_t dataSize,
               uint32_t mipLevelCount, bool useInPlace, bool ownsData)
    : format_(format), size_(size), dataSize_(dataSize), mipLevelCount_(mipLevelCount),
      hasMipMaps_(mipLevelCount != 0) {
    if (useInPlace) {
        data_ = static_cast<uint8_t*>(data);
        ownsData_ = ownsData;
    }
    allocate();
    if (!useInPlace && data_ && data) std::memcpy(data_, data, dataSize_);
    buildMipLevels();
}

CImage::~CImage() {
    if (ownsData_) delete[] data_;
    delete[] mipLevels_;
}

void CImage::allocate() {
    const uint64_t pitch = pixel_format::computePitch64(format_, size_.Width);
    pitch_ = pixel_format::computePitch(format_, size_.Width);
    if (dataSize_ == 0) {
        // The pitch is checked first so that the product cannot overflow either.
        if (pitch > kLargestDataSize || pitch * size_.Height > kLargestDataSize) {
            dropData();
            return;
        }
        dataSize_ = static_cast<uint32_t>(pitch * size_.Height);
    }
    if (!data_) {
        data_ = new (std::nothrow) uint8_t[dataSize_];
        ownsData_ = true;
    }
    if (!data_) dropData();
}

void CImage::buildMipLevels() {
    if (!data_ || mipLevelCount_ == 0) return;
    mipLevels_ = new (std::nothrow) uint8_t*[mipLevelCount_ + 1];
    if (!mipLevels_) {
        dropData();
        return;
    }
    uint64_t offset = 0;
    for (uint32_t level = 0; level < mipLevelCount_; ++level) {
        // The size of the level before is added first, so entry 0 is level 1: with levels of 64,
        // 16 and 4 bytes the two entries point at offsets 64 and 80.
        offset += pixel_format::computeMipLevelSize64(format_, size_.Width, size_.Height, level, false);
        mipLevels_[level] = data_ + offset;
    }
    mipLevels_[mipLevelCount_] = nullptr;
}

void CImage::dropData() {
    // Ownership is tested before data_ is cleared; the nulls left behind keep the destructor from
    // freeing the blocks twice.
    if (ownsData_) delete[] data_;
    data_ = nullptr;
    dataSize_ = 0;
    delete[] mipLevels_;
    mipLevels_ = nullptr;
    mipLevelCount_ = 0;
    hasMipMaps_ = false;
}

SColor CImage::getPixel(uint32_t x, uint32_t y) const {
    if (x >= size_.Width || y >= size_.Height || !data_) return SColor(0, 0, 0, 0);
    const uint8_t* p = data_ + static_cast<size_t>(y) * pitch_ +
                       static_cast<size_t>(x) * pixel_format::getDesc(format_).bytesPerBlock;
    // The 16-bit formats are read in little-endian order.
    const auto packed16 = [p] { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; };
    switch (format_) {
    case EPF_A8:
        return SColor(0, 0, 0, p[0]);
    case EPF_R5G6B5: {
        // The bytes 00 F8 make 0xF800: red is 31, widened to 255, and green and blue are 0.
        const uint32_t packed = packed16();
        return SColor(widen5(packed >> 11 & 0x1F), widen6(packed >> 5 & 0x3F), widen5(packed & 0x1F), 255);
    }
    case EPF_A1R5G5B5: {
        const uint32_t packed = packed16();
        return SColor(widen5(packed >> 10 & 0x1F), widen5(packed >> 5 & 0x1F), widen5(packed & 0x1F),
                      packed & 0x8000 ? 255 : 0);
    }
    case EPF_R8G8B8:
        return SColor(p[0], p[1], p[2], 255);
    case EPF_A8R8G8B8:
        return SColor(p[1], p[2], p[3], p[0]);
    case EPF_B8G8R8A8:
        return SColor(p[2], p[1], p[0], p[3]);
    case EPF_R8G8B8A8:
        return SColor(p[0], p[1], p[2], p[3]);
    default:
        return SColor(0, 0, 0, 0);
    }
}

} // namespace video
} // namespace lumora
