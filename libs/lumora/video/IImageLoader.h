#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IReadFile.h"
#include "lumora/video/Image.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// Reads one image file format into images.
class IImageLoader : public IReferenceCounted {
public:
    // Whether the name looks like a file of the format.
    virtual bool isALoadableFileExtension(const char* fileName) const = 0;
    // Whether the content from the current position is of the format; may move the position.
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    // The image from the current position, or null (the loader logs why).
    virtual boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const = 0;
    virtual bool loadsImages() const { return true; }
};

} // namespace video
} // namespace lumora
