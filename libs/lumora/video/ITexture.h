#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Dimension2d.h"

#include <cstdint>
#include <string>

namespace lumora {
namespace video {

// Wrap modes of texture coordinates outside 0-1.
enum E_TEXTURE_WRAP : uint8_t { ETW_REPEAT = 0, ETW_MIRROR = 1, ETW_CLAMP_TO_EDGE = 2 };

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

    // The wrap mode of axis 0-2; a graphics API's texture refuses the modes it cannot use.
    virtual void setWrap(uint32_t axis, uint8_t mode) {
        if (axis < 3) wrap_[axis] = mode;
    }
    uint8_t getWrap(uint32_t axis) const { return axis < 3 ? wrap_[axis] : uint8_t(ETW_REPEAT); }

protected:
    ITexture(const char* name, const core::dimension2d<uint32_t>& size)
        : name_(name ? name : ""), size_(size) {}

private:
    std::string name_;
    uint16_t index_ = kNoIndex;
    core::dimension2d<uint32_t> size_;
    uint8_t wrap_[3] = {ETW_REPEAT, ETW_REPEAT, ETW_REPEAT};
};

} // namespace video
} // namespace lumora
