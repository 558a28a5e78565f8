#pragma once

#include "plume/base/RefCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
}
} // namespace lumora

namespace plume {

class FreeTypeGlyphProvider;
class GlyphTextureCache;
class Player;
class TextureCache;
class bitmap_glyph_provider;
struct InitializationParameters;

// What every Player shares: the device-font and bitmap-font providers with their glyph caches, the Players
// and the driver.
class PlayerContext : public RefCounted {
public:
    explicit PlayerContext(const InitializationParameters& params);
    ~PlayerContext() override;

    FreeTypeGlyphProvider* getGlyphProvider() const { return glyphProvider_.get(); }
    // Null when its sizes are not both positive.
    GlyphTextureCache* getGlyphCache() const;
    bitmap_glyph_provider* getBitmapGlyphProvider() const { return bitmapGlyphProvider_.get(); }
    // Null when its sizes are not both positive.
    TextureCache* getBitmapGlyphCache() const;
    lumora::video::IVideoDriver* getDriver() const { return driver_.get(); }
    void addPlayer(Player* player) { players_.push_back(player); }
    void removePlayer(Player* player);
    const std::vector<Player*>& getPlayers() const { return players_; }

private:
    std::unique_ptr<FreeTypeGlyphProvider> glyphProvider_;
    std::unique_ptr<bitmap_glyph_provider> bitmapGlyphProvider_;
    std::vector<Player*> players_;
    boost::intrusive_ptr<lumora::video::IVideoDriver> driver_;
};

} // namespace plume
