#include "lumora/core/Printer.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/IVideoDriver.h"

namespace lumora {
namespace video {
namespace {

bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

bool isMultiple(uint32_t value, uint8_t block) {
    return block != 0 && value % block == 0;
}

} // namespace

bool IVideoDriver::validateTextureDesc(const char* name, const STextureDesc& desc) const {
    const char* textureName = name ? name : "";
    // Types past the named ones would read other capability bits.
    if (desc.Type >= ETT_COUNT || !queryCapability(EVDC_TEXTURE_1D + desc.Type)) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: %s type not supported", textureName,
                          getEnumerationName(getTextureTypeNames(), desc.Type));
        return false;
    }
    const auto width = static_cast<int32_t>(desc.Width);
    const auto height = static_cast<int32_t>(desc.Height);
    if (desc.Width == 0 || desc.Height == 0 || desc.Depth == 0) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: null dimension not supported (provided: %dx%dx%u)",
                          textureName, width, height, desc.Depth);
        return false;
    }
    const bool is3D = desc.Type == ETT_3D;
    if (!queryCapability(EVDC_NON_SQUARE_TEXTURES) || desc.Type == ETT_CUBE_MAP) {
        if (desc.Width != desc.Height || (is3D && desc.Depth != desc.Width)) {
            os::Printer::logf(ELL_ERROR,
                              "adding texture %s: non square dimension for %s type not supported (provided: "
                              "%dx%dx%u)",
                              textureName, getEnumerationName(getTextureTypeNames(), desc.Type), width,
                              height, desc.Depth);
            return false;
        }
    }
    // Rectangle textures never need power-of-two sizes.
    if (desc.Type != ETT_RECTANGLE && !queryCapability(EVDC_NPOT_TEXTURES) &&
        (!isPowerOfTwo(desc.Width) || !isPowerOfTwo(desc.Height) || (is3D && !isPowerOfTwo(desc.Depth)))) {
        os::Printer::logf(ELL_ERROR,
                          "adding texture %s: non power-of-two dimension not supported (provided: %dx%dx%u)",
                          textureName, width, height, desc.Depth);
        return false;
    }
    // A format past the table has no blocks to be a multiple of.
    const E_PIXEL_FORMAT format = desc.PixelFormat < EPF_COUNT ? desc.PixelFormat : EPF_COUNT;
    const SPixelFormatDesc& block = pixel_format::getDesc(format);
    if (!isMultiple(desc.Width, block.blockWidth) || !isMultiple(desc.Height, block.blockHeight) ||
        !isMultiple(desc.Depth, block.blockDepth)) {
        os::Printer::logf(
            ELL_ERROR,
            "adding texture %s: texture size is not a multiple of its pixel format's (%s) block "
            "size (%ux%ux%u)",
            textureName, pixel_format::getName(format), block.blockWidth, block.blockHeight,
            block.blockDepth);
        return false;
    }
    return true;
}

boost::intrusive_ptr<ITexture> IVideoDriver::createTexture(const char* name, const STextureDesc& desc) {
    return validateTextureDesc(name, desc) ? createTextureImpl(name, desc) : nullptr;
}

bool IVideoDriver::recreateTexture(const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc) {
    if (!texture || !validateTextureDesc(texture->getName().c_str(), desc)) return false;
    return recreateTextureImpl(texture, desc);
}

bool IVideoDriver::recreateTextureImpl(const boost::intrusive_ptr<ITexture>& texture,
                                       const STextureDesc& desc) {
    texture->recreate(desc);
    return true;
}

} // namespace video
} // namespace lumora
