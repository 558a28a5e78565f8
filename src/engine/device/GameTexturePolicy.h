#pragma once

#include "lumora/video/TexturePolicy.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace lumora {
namespace video {
class CTextureManager;
}
} // namespace lumora

// The game's texture policy: textures are shrunk by a level decided once per texture from its name and
// the texture memory in use, loaded at once (never through a background task). The memory total moves
// with the texture manager's upload and release hooks. One policy exists at a time.
class GameTexturePolicy : public lumora::video::CTexturePolicy {
public:
    GameTexturePolicy(uint32_t budgetBytes, lumora::video::CTextureManager* manager);
    ~GameTexturePolicy() override;

    // The policy in place; null when there is none.
    static GameTexturePolicy* GetInstance();
    // Upload and release hooks of the texture manager.
    static void OnTextureCreated(lumora::video::ITexture* texture);
    static void OnTextureDestroyed(lumora::video::ITexture* texture);

    // Textures with at least two levels and a level above 0 are loaded reduced.
    bool loadReducedOnly(lumora::video::ITexture* texture) override;
    bool allowsBackgroundLoading(lumora::video::ITexture*) override { return false; }
    // The texture's level count less its level, at least 1.
    int32_t getReducedLevelCount(lumora::video::ITexture* texture) override;

    // A destroyed texture no longer counts, and its level is forgotten.
    void forgetTexture(lumora::video::ITexture* texture) override;

    int64_t GetTextureMemory() const;

private:
    // The cached level, else one computed now (and cached when asked).
    int32_t LevelOf(lumora::video::ITexture* texture, bool store);
    void Count(lumora::video::ITexture* texture);
    void Uncount(lumora::video::ITexture* texture);

    mutable std::mutex mutex_;
    std::map<lumora::video::ITexture*, int32_t> levelCache_;
    // What each uploaded texture added, so that an upload again replaces its share.
    std::map<lumora::video::ITexture*, uint32_t> counted_;
    int64_t textureMemory_ = 0;
};
