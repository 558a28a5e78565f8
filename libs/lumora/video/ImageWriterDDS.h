#pragma once

#include "lumora/video/IImageWriter.h"

namespace lumora {
namespace video {

// DDS files: compressed formats with a FourCC code are written with it, every other format by its
// channel masks.
class CImageWriterDDS : public IImageWriter {
public:
    bool isAWriteableFileExtension(const char* fileName) const override;
    bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                    uint32_t parameter) const override;
    bool writeTexture(io::IWriteFile* file, ITexture* texture) const override;
};

} // namespace video
} // namespace lumora
