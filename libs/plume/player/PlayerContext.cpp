/*
 * Creates the two glyph providers and publishes them in the process-wide glyphProviders() record.
 * Players are kept as plain pointers while they hold counted references to the context, so each
 * must remove itself before it goes, as Player's destructor does.
 */
#include "plume/player/PlayerContext.h"

#include "plume/render/RenderHandlerLumora.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "plume/text/GlyphTextureCache.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>

namespace plume {

PlayerContext::PlayerContext(const InitializationParameters& params) : driver_(params.driver) {
    glyphProvider_.reset(
        new FreeTypeGlyphProvider(params.glyphCacheWidth, params.glyphCacheHeight, params.glyphScale));
    bitmapGlyphProvider_.reset(
        new default_bitmap_glyph_provider(params.bitmapGlyphCacheWidth, params.bitmapGlyphCacheHeight));
    glyphProviders().bitmap = bitmapGlyphProvider_.get();
    glyphProviders().outline = glyphProvider_.get();
}

PlayerContext::~PlayerContext() {
    // A Player can keep an old context alive until after a new one has published its providers;
    // the test then leaves the newer ones in place.
    if (glyphProviders().bitmap == bitmapGlyphProvider_.get()) glyphProviders() = GlyphProviders();
}

GlyphTextureCache* PlayerContext::getGlyphCache() const {
    return glyphProvider_->getGlyphCache();
}

TextureCache* PlayerContext::getBitmapGlyphCache() const {
    return bitmapGlyphProvider_->getTextureCache();
}

void PlayerContext::removePlayer(Player* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

} // namespace plume
