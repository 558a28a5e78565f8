#pragma once

#include "lumora/io/IWriteFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Image.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

// What a texture file writer writes: the description, and the data of each face's levels, largest
// first (face-major).
struct SWriteLayout {
    STextureDesc desc;
    uint32_t faceCount = 1;
    uint32_t levelCount = 1;
    std::vector<const void*> levelData;

    const void* getLevel(uint32_t face, uint32_t level) const { return levelData[face * levelCount + level]; }
};

// An image as one 2D face: its data and, when it has mip levels, those as a full chain. False, logged
// with the writer's name, when the image has no data or fewer mip levels than a full chain.
bool describeImageForWriting(const CImage& image, const char* writerName, SWriteLayout& layout);
// A texture's client copy with every face, and every level unless the copy holds level 0 only. False
// when the texture has no client copy.
bool describeTextureForWriting(ITexture& texture, SWriteLayout& layout);

// Writes each face's levels in order, each of computeMipLevelSize bytes; false when the file takes
// fewer bytes than given.
bool writeLevels(io::IWriteFile& file, const SWriteLayout& layout);

} // namespace video
} // namespace lumora
