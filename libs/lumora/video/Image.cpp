#include "lumora/video/Image.h"

#include <new>

namespace lumora {
namespace video {
namespace {

uint8_t widen5(uint32_t value) {
    return static_cast<uint8_t>(value << 3 | value >> 2);
}

uint8_t widen6(uint32_t value) {
    return static_cast<uint8_t>(value << 2 | value >> 4);
}

} // namespace

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size)
    : format_(format), size_(size), pitch_(getBytesPerPixel(format) * size.Width),
      data_(new (std::nothrow) uint8_t[static_cast<size_t>(pitch_) * size.Height]) {}

CImage::~CImage() {
    delete[] data_;
}

uint32_t CImage::getBytesPerPixel(E_PIXEL_FORMAT format) {
    switch (format) {
    case EPF_L8:
    case EPF_A8:
        return 1;
    case EPF_R5G6B5:
    case EPF_A1R5G5B5:
        return 2;
    case EPF_R8G8B8:
        return 3;
    case EPF_A8R8G8B8:
    case EPF_B8G8R8A8:
    case EPF_R8G8B8A8:
        return 4;
    default:
        return 0;
    }
}

SColor CImage::getPixel(uint32_t x, uint32_t y) const {
    if (x >= size_.Width || y >= size_.Height || !data_) return SColor(0, 0, 0, 0);
    const uint8_t* p =
        data_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * getBytesPerPixel(format_);
    // The 16-bit formats are read in little-endian order.
    const auto packed16 = [p] { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; };
    switch (format_) {
    case EPF_A8:
        return SColor(0, 0, 0, p[0]);
    case EPF_R5G6B5: {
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
