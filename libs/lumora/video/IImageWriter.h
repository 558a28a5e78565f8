#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IWriteFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

// Writes images, and for formats that can, textures, in one image file format.
class IImageWriter : public IReferenceCounted {
public:
    // Whether the name looks like a file of the format.
    virtual bool isAWriteableFileExtension(const char* fileName) const = 0;
    // Writes the image; what the parameter means is the writer's (a quality, say). False on failure.
    virtual bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                            uint32_t parameter) const = 0;
    // Writes the texture's client data with all its faces and levels; false on failure or when the
    // format cannot hold textures.
    virtual bool writeTexture(io::IWriteFile* file, ITexture* texture) const { return false; }
};

} // namespace video
} // namespace lumora
