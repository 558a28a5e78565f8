#pragma once

#include "lumora/video/IImageLoader.h"
#include "lumora/video/IImageWriter.h"

namespace lumora {
namespace video {

// JPEG files through libjpeg, always decoded to 8-bit RGB.
class CImageLoaderJPG : public IImageLoader {
public:
    bool isALoadableFileExtension(const char* fileName) const override;
    // Recognises the JFIF tag at byte 6.
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
};

// Writes any uncompressed image as a baseline JPEG; the parameter is the quality (0 for 75).
class CImageWriterJPG : public IImageWriter {
public:
    bool isAWriteableFileExtension(const char* fileName) const override;
    bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                    uint32_t quality) const override;
};

} // namespace video
} // namespace lumora
