/*
 * Checks a texture description against the driver's limits before a texture is made or remade from
 * it. Creation and re-creation run the same checks first and reach their Impl methods only when
 * all of them pass; otherwise the reason is logged and the caller gets null or false. The cheap
 * tests on type and sizes come first. The total of bytes comes last, because computing it divides
 * by the block height, which the block test has by then shown to be non-zero.
 */
#include "lumora/core/Printer.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureDataLayout.h"

#include <limits>

namespace lumora {
namespace video {
namespace {

// A power of two has a single bit set, so clearing the lowest set bit leaves zero: 64 & 63 is 0,
// but 96 & 95 is 64. Zero would pass that test and is excluded separately.
bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// A zero block size answers false before the modulo could divide by zero.
bool isMultiple(uint32_t value, uint8_t block) {
    return block != 0 && value % block == 0;
}

// A texture's sizes and offsets are 32-bit: its whole data, every face and level, must fit them.
constexpr uint64_t kMostTextureBytes = std::numeric_limits<uint32_t>::max();

// A maximum of zero or less sets no limit. Testing that first also keeps a negative maximum from
// becoming a huge unsigned one.
bool aboveMaximum(uint32_t size, int32_t maximum) {
    return maximum > 0 && size > static_cast<uint32_t>(maximum);
}

// The bytes of every face and level the description can have, computed in 64 bits; past
// kMostTextureBytes the answer is only known to be larger.
uint64_t wholeDataBytes(const STextureDesc& desc, E_PIXEL_FORMAT format, const SPixelFormatDesc& block) {
    const bool is3D = desc.Type == ETT_3D;
    const uint32_t depth = is3D ? desc.Depth : 1;
    const uint64_t pitch = pixel_format::computePitch64(format, desc.Width);
    const uint64_t rows = (uint64_t(desc.Height) + block.blockHeight - 1) / block.blockHeight * depth;
    // Level 0 alone first: the chain below could not overflow 64 bits after it.
    if (pitch != 0 && rows > kMostTextureBytes / pitch) return kMostTextureBytes + 1;
    // An upper bound: ITexture::initialize() may still fall back to one level when the sizes are
    // not powers of two.
    const uint32_t levels =
        desc.HasMipmaps ? detail::texturedata::fullChainLength(desc.Width, desc.Height, depth) : 1;
    const uint64_t face = pixel_format::computeMipChainSize64(format, desc.Width, desc.Height, depth, levels,
                                                              desc.Layout == ETL_LINEAR_UNIFORM_PITCH);
    const uint64_t faces = desc.Type == ETT_CUBE_MAP ? ITexture::kCubeFaceCount : 1;
    // Padding goes between faces and not after the last. Were the alignment 128, six faces of 100
    // bytes would take 100 + 5 * 128 = 740 bytes.
    const uint64_t alignedFace =
        (face + ITexture::kFaceAlignment - 1) / ITexture::kFaceAlignment * ITexture::kFaceAlignment;
    return face + (faces - 1) * alignedFace;
}

} // namespace

bool IVideoDriver::validateTextureDesc(const char* name, const STextureDesc& desc) const {
    const char* textureName = name ? name : "";
    // Types past the named ones would read other capability bits.
    if (desc.Type >= ETT_COUNT || !queryCapability(EVDC_TEXTURE_1D + desc.Type)) {
        // The type may be out of range here; the name lookup then answers "unknown".
        os::Printer::logf(ELL_ERROR, "adding texture %s: %s type not supported", textureName,
                          getEnumerationName(getTextureTypeNames(), desc.Type));
        return false;
    }
    const auto width = static_cast<int32_t>(desc.Width);
    const auto height = static_cast<int32_t>(desc.Height);
    // Depth must be at least 1 for 2D and cube textures too, although only 3D textures use it.
    if (desc.Width == 0 || desc.Height == 0 || desc.Depth == 0) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: null dimension not supported (provided: %dx%dx%u)",
                          textureName, width, height, desc.Depth);
        return false;
    }
    if (aboveMaximum(desc.Width, maxTextureSize_.Width) ||
        aboveMaximum(desc.Height, maxTextureSize_.Height)) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: size %ux%u above the driver's maximum (%dx%d)",
                          textureName, desc.Width, desc.Height, maxTextureSize_.Width,
                          maxTextureSize_.Height);
        return false;
    }
    const bool is3D = desc.Type == ETT_3D;
    // Cube maps need square faces whatever the driver supports; for other types the rule holds
    // only when the driver lacks non-square textures.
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
    // Compressed formats store whole blocks: with blocks 4 wide, a width of 10 leaves 10 % 4 = 2
    // and is refused.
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
    const uint64_t bytes = wholeDataBytes(desc, format, block);
    if (bytes > kMostTextureBytes) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: texture data too large (%ux%ux%u %s)", textureName,
                          desc.Width, desc.Height, desc.Depth, pixel_format::getName(format));
        return false;
    }
    return true;
}

boost::intrusive_ptr<ITexture> IVideoDriver::createTexture(const char* name, const STextureDesc& desc) {
    return validateTextureDesc(name, desc) ? createTextureImpl(name, desc) : nullptr;
}

// The check runs before the texture is touched, so a refused description leaves it as it was.
bool IVideoDriver::recreateTexture(const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc) {
    if (!texture || !validateTextureDesc(texture->getName().c_str(), desc)) return false;
    return recreateTextureImpl(texture, desc);
}

bool IVideoDriver::recreateTextureImpl(const boost::intrusive_ptr<ITexture>& texture,
                                       const STextureDesc& desc) {
    // The same object is rebuilt in place, so pointers to it held elsewhere stay valid.
    texture->recreate(desc);
    return true;
}

} // namespace video
} // namespace lumora
