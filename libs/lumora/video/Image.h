#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Color.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/video/PixelFormat.h"

#include <cstdint>

namespace lumora {
namespace video {

// An image in memory: a pixel format, a size and rows of pixel data pitch bytes apart, optionally
// followed by its mip levels in the same block.
//
// An image whose data would not fit a 32-bit size, or could not be allocated, has no data: getData is
// null, the data size 0 and there are no mip levels. Every creator tests getData.
class CImage : public IReferenceCounted {
public:
    // Owns its data: height x pitch uninitialised bytes.
    CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size);
    // With useInPlace the data becomes the image's own (nothing is copied); otherwise height x pitch
    // bytes are copied from it. ownsData says whether data given in place is freed with the image (made
    // with new[]); a copy is always the image's.
    CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size, void* data, bool useInPlace,
           bool ownsData);
    // The data holds dataSize bytes: the base level followed by mipLevelCount smaller levels, back to
    // back. The caller makes sure they fit.
    CImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size, void* data, uint32_t dataSize,
           uint32_t mipLevelCount, bool useInPlace, bool ownsData);
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    E_PIXEL_FORMAT getPixelFormat() const { return format_; }
    const core::dimension2d<uint32_t>& getSize() const { return size_; }
    uint32_t getPitch() const { return pitch_; }
    uint8_t* getData() const { return data_; }
    uint32_t getDataSize() const { return dataSize_; }
    bool ownsData() const { return ownsData_; }

    bool hasMipMaps() const { return hasMipMaps_; }
    uint32_t getMipLevelCount() const { return mipLevelCount_; }
    // Level i + 1 (below the base) at entry i, largest first, then a null entry; null without levels.
    uint8_t* const* getMipLevels() const { return mipLevels_; }

    // One base-level pixel as red, green, blue and alpha bytes; all four are 0 outside the image and
    // for formats that are not read pixel by pixel.
    SColor getPixel(uint32_t x, uint32_t y) const;

private:
    // Sets the pitch and, unless set already, the data size (height x pitch) and the data; an image
    // too large for its 32-bit size is left without data.
    void allocate();
    void buildMipLevels();
    // Leaves the image without data, freeing what it owns.
    void dropData();

    E_PIXEL_FORMAT format_;
    core::dimension2d<uint32_t> size_;
    uint8_t* data_ = nullptr;
    uint8_t** mipLevels_ = nullptr;
    uint32_t pitch_ = 0;
    uint32_t dataSize_ = 0;
    uint32_t mipLevelCount_ = 0;
    bool hasMipMaps_ = false;
    bool ownsData_ = true;
};

} // namespace video
} // namespace lumora
