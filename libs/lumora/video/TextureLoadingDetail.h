#pragma once

// Helpers of the texture manager's loading code; only its sources include this.
#include "lumora/io/IReadFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Image.h"

#include <cstdint>

namespace lumora {
namespace video {
namespace texture_loading {

// The description a loader's header is read into.
STextureDesc makeHeaderDesc();
// What a loader reads of the file into the texture: the file's own layout (type, format, mip levels),
// at the texture's sides, so that a texture the file does not hold is refused.
STextureDesc describeFileFor(const STextureDesc& header, const ITexture& texture);
// The entry of the zip archive whose data starts at the offset, as its own bytes (inflated when it is
// deflated); null when no entry starts there.
io::ReadFilePtr openArchiveEntry(const io::ReadFilePtr& archive, int32_t dataOffset);
// Lends the image's memory to the texture when it can be drawn from as it is; true when it did.
bool placeImageData(ITexture& texture, const CImage& image, bool fullChain, uint32_t options);
// Gives the texture a buffer of its own holding the image's levels in its format and pitch; false,
// logged by the conversion, when a level cannot be converted.
bool copyImageLevels(ITexture& texture, const CImage& image, bool fullChain, uint32_t options);

} // namespace texture_loading
} // namespace video
} // namespace lumora
