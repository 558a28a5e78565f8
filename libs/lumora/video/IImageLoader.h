#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IReadFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Image.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// Reads one image file format into images and, for formats that can, straight into textures.
class IImageLoader : public IReferenceCounted {
public:
    // Whether the name looks like a file of the format.
    virtual bool isALoadableFileExtension(const char* fileName) const = 0;
    // Whether the content from the current position is of the format; may move the position.
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    // The image from the current position, or null (the loader logs why).
    virtual boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const = 0;
    // Whether readTextureHeader and loadTexture work for this format.
    virtual bool loadsTexturesDirectly() const { return false; }
    virtual bool loadsImages() const { return true; }
    // Fills the description of the texture the file holds from its header; false when it cannot.
    virtual bool readTextureHeader(io::IReadFile* file, STextureDesc& desc) const { return false; }
    // Reads the file's pixel data into a texture the driver made from the description (it may be
    // smaller than the file's); false when it cannot.
    virtual bool loadTexture(io::IReadFile* file, ITexture* texture, const STextureDesc& desc) const {
        return false;
    }
};

} // namespace video
} // namespace lumora
