/*
 * Collects what a texture file writer needs, a description plus one data pointer per face and
 * level, from either an image or a texture, and then streams those levels to a file. Both describe
 * functions fill the same SWriteLayout, so writeLevels does not depend on the source. The layout
 * borrows the pixel pointers, so the image or texture must keep its data until writing is done.
 */
#include "lumora/video/ImageWriting.h"

#include "lumora/core/Printer.h"
#include "lumora/video/ImageFileReading.h"
#include "lumora/video/TextureDataLayout.h"

namespace lumora {
namespace video {

bool describeImageForWriting(const CImage& image, const char* writerName, SWriteLayout& layout) {
    const core::dimension2d<uint32_t>& size = image.getSize();
    layout.desc = STextureDesc();
    layout.desc.Type = ETT_2D;
    layout.desc.PixelFormat = image.getPixelFormat();
    layout.desc.Width = size.Width;
    layout.desc.Height = size.Height;
    layout.desc.HasMipmaps = image.hasMipMaps();
    layout.faceCount = 1;
    layout.levelCount =
        layout.desc.HasMipmaps ? detail::texturedata::fullChainLength(size.Width, size.Height) : 1;
    // The image's mip list leaves out level 0, hence the plus one: a 256x256 image has a full
    // chain of 9 levels and needs at least 8 in the list.
    if (!image.getData() || (layout.desc.HasMipmaps && image.getMipLevelCount() + 1 < layout.levelCount)) {
        os::Printer::logWithHint(writerName, "image without data or with an incomplete mipmap chain",
                                 ELL_ERROR);
        return false;
    }
    layout.levelData.assign(1, image.getData());
    for (uint32_t level = 1; level < layout.levelCount; ++level)
        layout.levelData.push_back(image.getMipLevels()[level - 1]);
    return true;
}

bool describeTextureForWriting(ITexture& texture, SWriteLayout& layout) {
    // Tested before the layout is touched, so on false it keeps its former contents.
    if (!texture.getData()) return false;
    texture.getDescriptor(layout.desc);
    if ((texture.getFlags() & ETF_CLIENT_LEVEL_0_ONLY) || texture.getLevelCount() <= 1) {
        layout.levelCount = 1;
        // Cleared along with the level count, so that the description agrees with the single level
        // listed.
        layout.desc.HasMipmaps = false;
    } else {
        layout.levelCount =
            detail::texturedata::fullChainLength(layout.desc.Width, layout.desc.Height, layout.desc.Depth);
    }
    layout.faceCount = texture.getFaceCount();
    layout.levelData.clear();
    // Faces must form the outer loop, because getLevel indexes by face * levelCount + level: with
    // 3 levels, face 2 level 1 is entry 7.
    for (uint32_t face = 0; face < layout.faceCount; ++face)
        for (uint32_t level = 0; level < layout.levelCount; ++level)
            layout.levelData.push_back(texture.getFaceLevelData(face, level));
    return true;
}

bool writeLevels(io::IWriteFile& file, const SWriteLayout& layout) {
    const STextureDesc& desc = layout.desc;
    for (uint32_t face = 0; face < layout.faceCount; ++face)
        for (uint32_t level = 0; level < layout.levelCount; ++level) {
            const uint32_t size =
                pixel_format::computeMipLevelSize(desc.PixelFormat, desc.Width, desc.Height, level, false);
            if (!writeExactly(file, layout.getLevel(face, level), size)) return false;
        }
    return true;
}

} // namespace video
} // namespace lumora
