#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/video/ITexture.h"

#include <cstdint>

namespace lumora {
namespace video {

// How a file that loads straight into textures lays out its pixel data, for readTextureData. A loader
// keeps one on the stack for one load.
class ITextureDataInfo {
public:
    virtual ~ITextureDataInfo() = default;
    // Bytes of pixel data in the file from the current position on.
    virtual uint32_t getDataSize() const = 0;
    // Bytes per row of a level in the file; 0 when the file does not say (the pitch of the format at
    // that level's width).
    virtual uint32_t getPitch(uint32_t level) const { return 0; }
    // Bytes to pass over in the file before the data of each face.
    virtual uint32_t getSkipSize() const { return 0; }
    // Whether multi-byte components are stored in this machine's byte order.
    virtual bool isNativeByteOrder() const { return true; }
    // Whether every level is stored bottom row first.
    virtual bool needsVerticalFlip() const { return false; }
};

// Moves the pixel data at the file's position into the texture, which the driver made from the
// description (whose pixel format is the file's): converting the pixel format, turning rows over and
// swapping byte order as the data info and the two formats ask. In the file each face follows the
// data info's skip, and holds its levels largest first (the description's full chain when it has
// mipmaps, else level 0). Levels the texture does not keep are passed over. Mapping the texture here
// never reloads it from its source file. False, logged with the file name, when the data is short,
// memory runs out, the texture cannot be mapped or a conversion fails; what was copied stays.
bool readTextureData(io::IReadFile* file, const ITextureDataInfo& info, const STextureDesc& desc,
                     ITexture* texture);

} // namespace video
} // namespace lumora
