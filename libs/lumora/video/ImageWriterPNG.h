#pragma once

#include "lumora/video/IImageWriter.h"

namespace lumora {
namespace video {

// Writes images of fixed-width RGB, luminance and alpha formats as PNG through libpng: 16-bit grey
// for EPF_L16, else 8 bits per sample, packed formats widened first; bytes go in the file's order.
class CImageWriterPNG : public IImageWriter {
public:
    bool isAWriteableFileExtension(const char* fileName) const override;
    bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                    uint32_t parameter) const override;
};

} // namespace video
} // namespace lumora
