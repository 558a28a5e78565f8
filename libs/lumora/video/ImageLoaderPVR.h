#pragma once

#include "lumora/video/IImageLoader.h"
#include "lumora/video/IImageWriter.h"
#include "lumora/video/ITextureDataInfo.h"

#include <cstdint>

namespace lumora {
namespace video {

// PVR files with the 52-byte header that ends in "PVR!": compressed and uncompressed textures with
// mip chains, cube maps and volumes.
namespace pvr {

constexpr uint32_t kHeaderSize = 52;
constexpr uint32_t kFlagMipmaps = 0x100;
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagCubeMap = 0x1000;
constexpr uint32_t kFlagVolume = 0x4000;
constexpr uint32_t kFlagAlpha = 0x8000;
constexpr uint32_t kPixelTypeMask = 0xFF;
constexpr uint32_t kCubeFaces = 6;

struct SHeader {
    uint32_t headerSize = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t mipLevelCount = 0; // levels below the base
    uint32_t flags = 0;
    uint32_t dataSize = 0; // of one surface with all its levels
    uint32_t bitsPerPixel = 0;
    uint32_t masks[4] = {};
    char tag[4] = {};
    uint32_t surfaceCount = 0;
};

} // namespace pvr

class CImageLoaderPVR : public IImageLoader {
public:
    // Where the pixel data lies, for readTextureData: each surface starts with skipSize bytes of
    // levels larger than the texture.
    class CDataInfo : public ITextureDataInfo {
    public:
        CDataInfo(uint32_t dataSize, uint32_t skipSize) : dataSize_(dataSize), skipSize_(skipSize) {}
        uint32_t getDataSize() const override { return dataSize_; }
        uint32_t getSkipSize() const override { return skipSize_; }

    private:
        uint32_t dataSize_;
        uint32_t skipSize_;
    };

    bool isALoadableFileExtension(const char* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    // The first surface, with the header's mip levels when it has the mip flag.
    boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
    bool loadsTexturesDirectly() const override { return true; }
    bool readTextureHeader(io::IReadFile* file, STextureDesc& desc) const override;
    // Reads the file's levels from the one of the description's size down; a texture smaller than the
    // file gets the file's smaller levels.
    bool loadTexture(io::IReadFile* file, ITexture* texture, const STextureDesc& desc) const override;
};

class CImageWriterPVR : public IImageWriter {
public:
    bool isAWriteableFileExtension(const char* fileName) const override;
    bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                    uint32_t parameter) const override;
    bool writeTexture(io::IWriteFile* file, ITexture* texture) const override;
};

} // namespace video
} // namespace lumora
