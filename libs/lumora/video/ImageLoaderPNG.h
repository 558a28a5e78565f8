#pragma once

#include "lumora/video/IImageLoader.h"

namespace lumora {
namespace video {

// PNG files through libpng: any colour type and depth becomes 8-bit RGB, or RGBA when the file has
// alpha or transparency.
class CImageLoaderPNG : public IImageLoader {
public:
    bool isALoadableFileExtension(const char* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace lumora
