#pragma once

#include "lumora/video/ITexture.h"
#include "lumora/video/TexturePolicy.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {

// The game's kind of policy: a texture of at least two mip levels whose downscale level is positive is
// kept reduced, to its level count minus that level (at least one), and never loaded in the background.
class TestTexturePolicy : public lumora::video::CTexturePolicy {
public:
    TestTexturePolicy(lumora::video::CTextureManager* manager, int32_t downscaleLevel)
        : CTexturePolicy(kDefaultBudget, manager), downscaleLevel_(downscaleLevel) {}

    bool loadReducedOnly(lumora::video::ITexture* texture) override {
        return texture->getLevelCount() >= 2 && downscaleLevel_ > 0;
    }
    bool allowsBackgroundLoading(lumora::video::ITexture*) override { return false; }
    int32_t getReducedLevelCount(lumora::video::ITexture* texture) override {
        return std::max(int32_t(texture->getLevelCount()) - downscaleLevel_, 1);
    }

private:
    int32_t downscaleLevel_;
};

} // namespace testsupport
