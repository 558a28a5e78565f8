#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/video/PixelFormat.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// Storage a render target draws into that is never sampled: a colour, depth or stencil buffer of one
// size and pixel format. Its driver makes it and gives it GPU storage when it is first attached.
class IRenderBuffer : public virtual IReferenceCounted {
public:
    const core::dimension2d<int32_t>& getSize() const { return size_; }
    E_PIXEL_FORMAT getPixelFormat() const { return format_; }

protected:
    IRenderBuffer(const core::dimension2d<int32_t>& size, E_PIXEL_FORMAT format)
        : size_(size), format_(format) {}

private:
    core::dimension2d<int32_t> size_;
    E_PIXEL_FORMAT format_;
};

} // namespace video
} // namespace lumora
