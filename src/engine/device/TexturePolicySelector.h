#pragma once

#include "lumora/video/TexturePolicy.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class GameTexturePolicy;

namespace lumora {
namespace video {
class CTextureManager;
}
} // namespace lumora

// Gives every texture the game's one policy; the texture manager owns it once installed.
class TexturePolicySelector : public lumora::video::ITexturePolicySelector {
public:
    static constexpr uint32_t kBudgetBytes = 64u << 20;

    // Makes the policy and installs its upload and release hooks in the manager.
    explicit TexturePolicySelector(lumora::video::CTextureManager& manager);
    ~TexturePolicySelector() override;

    boost::intrusive_ptr<lumora::video::CTexturePolicy> choosePolicy(lumora::video::ITexture*) override;
    GameTexturePolicy* GetPolicy() const { return policy_.get(); }

    // The reduction level of a texture of that name with that much texture memory in use: the level of
    // character or habitat diffuse textures, else the default, one more past the memory threshold.
    static int32_t GetLevel(const std::string& name, int64_t textureMemoryBytes);

private:
    boost::intrusive_ptr<GameTexturePolicy> policy_;
};
