#pragma once

#include "lumora/video/IImageLoader.h"
#include "lumora/video/ITextureDataInfo.h"

#include <cstdint>

namespace lumora {
namespace video {

// TGA files: uncompressed true colour (type 2) and grey (type 3), and run-length encoded true colour
// (type 10), at 8, 16, 24 or 32 bits per pixel. Decodes into images and streams straight into
// textures.
class CImageLoaderTGA : public IImageLoader {
public:
    struct SHeader {
        uint8_t idLength = 0;
        uint8_t colorMapType = 0;
        uint8_t imageType = 0;
        uint16_t colorMapLength = 0;
        uint8_t colorMapEntrySize = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint8_t pixelDepth = 0;
        uint8_t imageDescriptor = 0;

        uint32_t getColorMapSize() const { return uint32_t(colorMapLength) * (colorMapEntrySize / 8); }
        // Rows stored top row first need no turning over.
        bool isTopDown() const { return (imageDescriptor & 0x20) != 0; }
    };

    // Where the pixel data of a file lies, for readTextureData.
    class CDataInfo : public ITextureDataInfo {
    public:
        CDataInfo(const SHeader& header, uint32_t dataSize) : header_(header), dataSize_(dataSize) {}
        uint32_t getDataSize() const override { return dataSize_; }
        bool needsVerticalFlip() const override { return !header_.isTopDown(); }

    private:
        const SHeader& header_;
        uint32_t dataSize_;
    };

    bool isALoadableFileExtension(const char* fileName) const override;
    // Recognises only files that end in the TGA 2.0 footer.
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
    bool loadsTexturesDirectly() const override { return true; }
    bool readTextureHeader(io::IReadFile* file, STextureDesc& desc) const override;
    bool loadTexture(io::IReadFile* file, ITexture* texture, const STextureDesc& desc) const override;
};

} // namespace video
} // namespace lumora
