#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Dimension2d.h"

#include <cstdint>
#include <string>

namespace lumora {
namespace video {

// A texture as the engine core sees it: its own name, its id in the driver's texture manager and its
// size in texels. The drivers derive the real textures from it.
class ITexture : public virtual IReferenceCounted {
public:
    static constexpr uint16_t kNoIndex = 0xFFFF;

    const std::string& getName() const { return name_; }
    uint16_t getTextureManagerIndex() const { return index_; }
    const core::dimension2d<uint32_t>& getSize() const { return size_; }

    // Written by the texture manager when it takes the texture in.
    void setTextureManagerIndex(uint16_t index) { index_ = index; }

protected:
    ITexture(const char* name, const core::dimension2d<uint32_t>& size)
        : name_(name ? name : ""), size_(size) {}

private:
    std::string name_;
    uint16_t index_ = kNoIndex;
    core::dimension2d<uint32_t> size_;
};

} // namespace video
} // namespace lumora
