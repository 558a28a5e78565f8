// How a texture made from an image gets its data: the image's own memory when the two agree, else a
// converted copy.
#include "lumora/core/Printer.h"
#include "lumora/video/PixelConversion.h"
#include "lumora/video/TextureLoadingDetail.h"
#include "lumora/video/TextureManager.h"

#include <algorithm>
#include <new>

namespace lumora {
namespace video {
namespace texture_loading {
namespace {

// A count of 1 means the base alone is filled, even where the texture has further levels.
uint32_t levelsToFill(const ITexture& texture, bool fullChain) {
    return fullChain ? texture.getLevelCount() : 1;
}

// The image's pixels of a level: the base, then its mip levels.
const uint8_t* imageLevel(const CImage& image, uint32_t level) {
    // The mip array leaves out the base, so level n is entry n - 1: with a count of 3, level 3
    // reads entry 2 and level 4 gives null.
    if (level == 0) return image.getData();
    return image.getMipLevels() && level <= image.getMipLevelCount() ? image.getMipLevels()[level - 1]
                                                                     : nullptr;
}

// Whether the image's levels follow one another in its block exactly where the texture keeps its own.
bool levelsLineUp(const ITexture& texture, const CImage& image, uint32_t levels) {
    // With level sizes of 64, 16 and 4 bytes, the image's levels must start at bytes 0, 64 and 80.
    // The first one elsewhere ends the check.
    uint64_t offset = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        if (imageLevel(image, level) != image.getData() + offset) return false;
        offset += texture.getLevelSize(level);
    }
    return true;
}

} // namespace

bool placeImageData(ITexture& texture, const CImage& image, bool fullChain, uint32_t options) {
    const uint32_t levels = levelsToFill(texture, fullChain);
    const bool chain = fullChain && texture.getLevelCount() > 1;
    // The option test passes only with upload-after-load set and keep-client-data clear, because
    // lent memory goes with the image and has to serve an upload that follows at once.
    const bool lends =
        image.getPixelFormat() == texture.getPixelFormat() &&
        (options & (ETMO_KEEP_CLIENT_DATA | ETMO_UPLOAD_AFTER_LOAD)) == ETMO_UPLOAD_AFTER_LOAD &&
        image.getPitch() == texture.getLevelPitch(0) && texture.getFaceCount() == 1;
    if (!lends) return false;
    // The pointer is lent last, so neither refusal below leaves the texture pointing into the
    // image.
    texture.setData(nullptr, true, !fullChain);
    if (chain && (image.getDataSize() != texture.getDataSize() || !levelsLineUp(texture, image, levels)))
        return false;
    if (!chain && image.getDataSize() < texture.getDataSize()) return false;
    texture.setData(image.getData(), false, !fullChain);
    return true;
}

bool copyImageLevels(ITexture& texture, const CImage& image, bool fullChain, uint32_t options) {
    texture.setData(nullptr, true, !fullChain);
    // Zero-filled, so bytes the conversion leaves untouched have a defined value.
    uint8_t* block = new (std::nothrow) uint8_t[texture.getDataSize()]();
    if (!block) return false;
    // The texture owns the block before any level is converted, so the failure return below has
    // nothing to free.
    texture.setData(block, true, !fullChain);
    const char* name = texture.getName().c_str();
    const bool chain = fullChain && texture.getLevelCount() > 1;
    if (image.getPixelFormat() != texture.getPixelFormat())
        os::Printer::logf(ELL_WARNING, "adding texture %s: slow path pixel format conversion from %s to %s",
                          name, pixel_format::getName(image.getPixelFormat()),
                          pixel_format::getName(texture.getPixelFormat()));
    else if (!(options & ETMO_KEEP_CLIENT_DATA) && (image.getPitch() != texture.getLevelPitch(0) ||
                                                    (chain && image.getDataSize() != texture.getDataSize())))
        os::Printer::logf(ELL_WARNING, "adding texture %s: repacking", name);
    uint32_t width = image.getSize().Width;
    uint32_t height = image.getSize().Height;
    for (uint32_t level = 0; level < levelsToFill(texture, fullChain); ++level) {
        const uint8_t* source = imageLevel(image, level);
        void* destination = texture.map(ETA_WRITE, 0, level);
        // Only the base has a pitch stored in the image. Further levels are read with the pitch
        // computed from their halved width.
        const bool converted =
            source && destination &&
            pixel_format::convert(
                image.getPixelFormat(), source,
                level == 0 ? image.getPitch() : pixel_format::computePitch(image.getPixelFormat(), width),
                texture.getPixelFormat(), destination, texture.getLevelPitch(level), width, height, false);
        // Unmapped before the result is looked at, so a level that fails is not left mapped.
        texture.unmap();
        if (!converted) return false;
        // Sides stop at 1: 8 x 2 goes on as 4 x 1, 2 x 1 and 1 x 1.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

} // namespace texture_loading
} // namespace video
} // namespace lumora
