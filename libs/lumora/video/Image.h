#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Color.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/video/PixelFormat.h"

#include <cstdint>

namespace lumora {
namespace video {

// An image in memory: a pixel format, a size and rows of pixel data pitch bytes apart.
class CImage : public IReferenceCounted {
public:
    // Allocates uninitialised rows for the size; getData is null when the memory could not be had.
    CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size);
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    E_PIXEL_FORMAT getPixelFormat() const { return format_; }
    const core::dimension2d<uint32_t>& getSize() const { return size_; }
    uint32_t getPitch() const { return pitch_; }
    uint8_t* getData() const { return data_; }

    // One pixel as red, green, blue and alpha bytes; all four are 0 outside the image and for formats
    // that are not read pixel by pixel.
    SColor getPixel(uint32_t x, uint32_t y) const;

    // Bytes per pixel of the formats read pixel by pixel; 0 for the others.
    static uint32_t getBytesPerPixel(E_PIXEL_FORMAT format);

private:
    E_PIXEL_FORMAT format_;
    core::dimension2d<uint32_t> size_;
    uint32_t pitch_;
    uint8_t* data_;
};

} // namespace video
} // namespace lumora
