#pragma once

// Helpers of the texture manager's loading code; only its sources include this.
#include "lumora/video/ITexture.h"
#include "lumora/video/Image.h"

#include <cstdint>

namespace lumora {
namespace video {
namespace texture_loading {

// The description a loader's header is read into.
STextureDesc makeHeaderDesc();
// Lends the image's memory to the texture when it can be drawn from as it is; true when it did.
bool placeImageData(ITexture& texture, const CImage& image, bool fullChain, uint32_t options);
// Gives the texture a buffer of its own holding the image's levels in its format and pitch; false,
// logged by the conversion, when a level cannot be converted.
bool copyImageLevels(ITexture& texture, const CImage& image, bool fullChain, uint32_t options);

} // namespace texture_loading
} // namespace video
} // namespace lumora
