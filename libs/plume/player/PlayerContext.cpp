#include "plume/player/PlayerContext.h"

#include "plume/render/RenderHandlerLumora.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphTextureCache.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>

namespace plume {

namespace {

constexpr int kRgbaBytes = 4;

} // namespace

PlayerContext::PlayerContext(const InitializationParameters& params) : driver_(params.driver) {
    glyphProvider_.reset(
        new FreeTypeGlyphProvider(params.glyphCacheWidth, params.glyphCacheHeight, params.glyphScale));
    if (params.bitmapGlyphCacheWidth > 0 && params.bitmapGlyphCacheHeight > 0)
        bitmapGlyphCache_.reset(
            new TextureCache(params.bitmapGlyphCacheWidth, params.bitmapGlyphCacheHeight, kRgbaBytes));
}

PlayerContext::~PlayerContext() = default;

GlyphTextureCache* PlayerContext::getGlyphCache() const {
    return glyphProvider_->getGlyphCache();
}

void PlayerContext::removePlayer(Player* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

} // namespace plume
