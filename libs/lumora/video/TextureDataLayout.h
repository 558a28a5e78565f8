#pragma once

#include "lumora/video/ITextureDataInfo.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {
namespace detail {
namespace texturedata {

// Levels of a full mipmap chain: floor(log2) of the largest side, plus 1 for the base.
uint32_t fullChainLength(uint32_t width, uint32_t height, uint32_t depth = 1);

// A level's dimension: halved once per level, never below 1.
uint32_t levelDimension(uint32_t dimension, uint32_t level);

// Bytes a conversion of width x rows pixels reads from data rows pitch bytes apart.
uint64_t sourceExtent(E_PIXEL_FORMAT format, uint32_t pitch, uint32_t width, uint32_t rows);

// Where the pixel data of one face lies in a file: the levels the file holds (the description's full
// chain when it has mipmaps, else level 0), largest first, each with its row pitch and offset in the
// face. Sizes are 64-bit, so no file description can make them wrap.
class CFileLayout {
public:
    CFileLayout(const ITextureDataInfo& info, const STextureDesc& desc);

    uint32_t getLevelCount() const { return static_cast<uint32_t>(pitches_.size()); }
    uint32_t getPitch(uint32_t level) const { return pitches_[level]; }
    uint64_t getLevelOffset(uint32_t level) const { return offsets_[level]; }
    uint64_t getLevelSize(uint32_t level) const { return offsets_[level + 1] - offsets_[level]; }
    uint64_t getFaceSize() const { return offsets_.back(); }

private:
    std::vector<uint32_t> pitches_;
    std::vector<uint64_t> offsets_;
};

} // namespace texturedata
} // namespace detail
} // namespace video
} // namespace lumora
